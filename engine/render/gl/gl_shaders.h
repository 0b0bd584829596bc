/*
 * Holds the GLSL for each drawing stage as string constants, with vertex and fragment sources that
 * link by matching the names and types of their varyings. Mesh and shadow vertex stages share one
 * macro for pooled and skinned vertices, so a body's shadow follows the same bones as its picture.
 * The shadow stage writes depth through uLightViewProjection, and the mesh fragment stage looks
 * that depth up through the same matrix, so both programs need the same value. One full-screen
 * triangle feeds the sky its vDirection and the filters their vUv. Attribute locations are fixed
 * here, so the vertex arrays must be laid out to match.
 */
#pragma once

// GLSL ES 3.00 sources of the GL backend's programs (a private header of the backend).

namespace engine::gl_shaders {

// What an instance finds by its slot (location 11): in a pooled batch (uPooled 1) its
// mesh's first vertex in the pool texture uPool, three texels a vertex (position and u,
// normal and v, colour) and 512 vertices a row, plus the vertex's index; in a skinned batch
// (uSkinned 1) its body's place in the bone palette, 32 bones a body.
#define SCOPEHUNT_INSTANCE_SLOT                                   \
  "layout(location = 11) in float aSlot;\n"                       \
  "uniform int uPooled;\n"                                        \
  "uniform highp sampler2D uPool;\n"                              \
  "uniform int uSkinned;\n"                                       \
  "layout(std140) uniform BonePalette { mat4 uPalette[256]; };\n" \
  "void pooledVertex(out vec4 a, out vec4 b, out vec4 c) {\n"     \
  "  int at = int(aSlot) + gl_VertexID;\n"                        \
  "  ivec2 texel = ivec2((at % 512) * 3, at / 512);\n"            \
  "  a = texelFetch(uPool, texel, 0);\n"                          \
  "  b = texelFetch(uPool, texel + ivec2(1, 0), 0);\n"            \
  "  c = texelFetch(uPool, texel + ivec2(2, 0), 0);\n"            \
  "}\n"                                                           \
  "mat4 skinning(vec4 bones, vec4 weights) {\n"                   \
  "  int body = int(aSlot) * 32;\n"                               \
  "  return uPalette[body + int(bones.x)] * weights.x +\n"        \
  "         uPalette[body + int(bones.y)] * weights.y +\n"        \
  "         uPalette[body + int(bones.z)] * weights.z +\n"        \
  "         uPalette[body + int(bones.w)] * weights.w;\n"         \
  "}\n"

// Meshes, one instance per renderer: model matrix at locations 4-7, "_Color" at 8. A
// skinned body (uSkinned 1) is bent by up to four of its bones in the palette per vertex, its
// bone indices and weights at locations 9 and 10. A pooled batch reads its vertices from the
// pool (see above). In the outline pass every vertex is pushed out along its normal by
// uOutlineWidth metres.
inline constexpr const char* kMeshVertex = "#version 300 es\n" SCOPEHUNT_INSTANCE_SLOT R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aBones;
layout(location = 10) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform float uOutlineWidth;
out vec3 vNormal;
out vec4 vColor;
out vec4 vTint;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
  vec4 color = aColor;
  vec2 uv = aUv;
  if (uPooled == 1) {
    vec4 a;
    vec4 b;
    pooledVertex(a, b, color);
    position = a.xyz;
    normal = b.xyz;
    uv = vec2(a.w, b.w);
  }
  mat4 model = aModel;
  if (uSkinned == 1) model = skinning(aBones, aWeights);
  vec4 world = model * vec4(position, 1.0);
  vNormal = mat3(model) * normal;
  // Pushed in world space, so a scaled object keeps the width it was given.
  float along = length(vNormal);
  if (uOutlineWidth > 0.0 && along > 0.0) world.xyz += vNormal / along * uOutlineWidth;
  vWorld = world.xyz;
  vColor = color * aTint;
  vTint = aTint;
  vUv = uv;
  gl_Position = uViewProjection * world;
}
)";

// Vertex colour x "_Color" (x "_MainTex"), a sun and a sky-and-ground ambient, plus the
// "_Cube" reflection, then fog. The outline pass keeps only the pushed-out shell's far side,
// in one flat colour, so it shows just outside the silhouette of the surface drawn over it.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec4 vTint;
in vec2 vUv;
in vec3 vWorld;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uShadows;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform int uOutlinePass;
uniform vec4 uOutlineColor;
uniform int uReflective;
uniform float uReflectAmount;
uniform samplerCube uCube;
uniform float uHeat;
uniform int uWater;
uniform float uTime;
uniform float uSnow;
uniform vec3 uSnowColor;
uniform int uSceneDepth;
uniform highp sampler2D uSceneDepthTexture;
uniform vec2 uClipPlanes;
uniform float uFadeDepth;
uniform int uSceneColor;
uniform sampler2D uSceneColorTexture;
uniform vec4 uViewRect;
uniform vec2 uTargetSize;
uniform mat4 uViewProjection;
out vec4 fragColor;
// The distance from the eye along the view of a depth-buffer value.
float viewDistance(float depth) {
  float z = depth * 2.0 - 1.0;
  float n = uClipPlanes.x;
  float f = uClipPlanes.y;
  return 2.0 * n * f / (f + n - z * (f - n));
}
// How much sun reaches this point: 1 in the open, 0 in the shade of a caster, fading to 1
// towards the edge of the shadowed area.
float sunlight(float facing) {
  vec4 light = uLightViewProjection * vec4(vWorld, 1.0);
  vec3 p = light.xyz / light.w;
  float edge = max(abs(p.x), abs(p.y));
  if (edge >= 1.0 || p.z >= 1.0) return 1.0;
  p = p * 0.5 + 0.5;
  float bias = 0.0008 + 0.003 * (1.0 - facing);
  // The map's linear filter compares four texels at once: soft enough edges for one tap.
  float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
  return mix(lit, 1.0, smoothstep(0.8, 1.0, edge));
}
// Where the world point `p` lands in the view's picture (pixels), with its depth-buffer value
// in z; w is 0 when it lies behind the eye or outside the view.
vec4 onScreen(vec3 p) {
  vec4 clip = uViewProjection * vec4(p, 1.0);
  if (clip.w <= 0.0) return vec4(0.0);
  vec3 ndc = clip.xyz / clip.w;
  if (abs(ndc.x) > 1.0 || abs(ndc.y) > 1.0) return vec4(0.0);
  return vec4(uViewRect.xy + (ndc.xy * 0.5 + 0.5) * uViewRect.zw, ndc.z * 0.5 + 0.5, 1.0);
}
// What the water mirrors along the ray `r` from this point, found in the view's picture as
// drawn so far: the first thing drawn that the ray passes behind (a bank, a tree), else the
// sky drawn where the ray leaves the view's depth, else `away` (the surrounding's cube) when
// the ray leaves the picture. Without the view's depth only the sky can be told.
vec3 mirror(vec3 r, vec3 away) {
  float t = 0.6;
  float last = 0.0;
  vec4 at = vec4(0.0);
  for (int k = 0; k < 16; ++k) {
    vec4 p = onScreen(vWorld + r * t);
    if (p.w == 0.0) break;
    at = p;
    if (uSceneDepth == 1) {
      float drawn = viewDistance(texelFetch(uSceneDepthTexture, ivec2(p.xy), 0).r);
      float ray = viewDistance(p.z);
      if (ray > drawn && ray - drawn < max(1.5, t * 0.35)) {
        // Closed in on between the last step in front and this one behind.
        float a = last;
        float b = t;
        for (int j = 0; j < 4; ++j) {
          float m = 0.5 * (a + b);
          vec4 q = onScreen(vWorld + r * m);
          if (q.w == 0.0) break;
          float qd = viewDistance(texelFetch(uSceneDepthTexture, ivec2(q.xy), 0).r);
          if (viewDistance(q.z) > qd) { b = m; at = q; } else { a = m; }
        }
        vec2 uv = at.xy / uTargetSize;
        // Fades to the surrounding towards the picture's edges, where the copy runs out.
        vec2 edge = min(at.xy - uViewRect.xy, uViewRect.xy + uViewRect.zw - at.xy) / uViewRect.zw;
        float keep = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
        return mix(away, texture(uSceneColorTexture, uv).rgb, keep);
      }
    }
    last = t;
    t *= 1.45;
  }
  if (at.w == 0.0) return away;
  // The ray ran on into the sky (or out of the depth's reach): the sky drawn there.
  if (uSceneDepth == 1 && texelFetch(uSceneDepthTexture, ivec2(at.xy), 0).r < 0.9999) return away;
  return mix(away, texture(uSceneColorTexture, at.xy / uTargetSize).rgb, 0.85);
}
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uCameraPosition - vWorld;
  vec4 base = vColor;
  vec3 color = base.rgb;
  if (uOutlinePass == 1) {
    // Decided by the normal rather than the winding, which meshes do not agree on.
    if (dot(n, toEye) > 0.0) discard;
    base = uOutlineColor;
    color = base.rgb;
  } else if (uWater == 1) {
    // Water: two slow swells and finer ripples, all moving with time, ruffle the surface;
    // the sky and the shore show in it more at a glancing view; the shore tints it and fades
    // it out with the depth each vertex carries in its alpha.
    float swellA = sin(dot(vWorld.xz, vec2(0.23, 0.11)) + uTime * 1.2);
    float swellB = sin(dot(vWorld.xz, vec2(-0.13, 0.29)) + uTime * 0.85);
    float ripple = sin(dot(vWorld.xz, vec2(1.1, -0.7)) + uTime * 2.3);
    float rippleA = sin(dot(vWorld.xz, vec2(2.7, 1.9)) + uTime * 3.1);
    float rippleB = sin(dot(vWorld.xz, vec2(-2.2, 3.3)) + uTime * 2.6);
    vec3 wn = normalize(vec3(0.05 * swellA + 0.02 * ripple + 0.012 * rippleA, 1.0,
                             0.05 * swellB + 0.02 * ripple + 0.012 * rippleB));
    vec3 v = normalize(toEye);
    float fresnel = 0.15 + 0.85 * pow(1.0 - max(dot(wn, v), 0.0), 4.0);
    float depth = clamp(vColor.a, 0.0, 1.0);
    if (uSceneDepth == 1) {
      // Seen through the view's depth: where the ground, or anything standing in the water,
      // comes near the surface, the water thins out to nothing.
      float below = viewDistance(texelFetch(uSceneDepthTexture, ivec2(gl_FragCoord.xy), 0).r);
      float surface = viewDistance(gl_FragCoord.z);
      depth = min(depth, clamp((below - surface) / max(uFadeDepth, 0.01), 0.0, 1.0));
    }
    // Shallow water over its bed is greener and lighter than the deep.
    vec3 water = mix(vec3(0.3, 0.42, 0.3), vTint.rgb, smoothstep(0.0, 1.0, depth));
    float diffuse = max(dot(wn, uSunDirection), 0.0);
    water *= uAmbient * 1.8 + vec3(0.12) + uSunColor * diffuse * 0.5;
    vec3 r = reflect(-v, wn);
    // A ripple seen edge-on would send the ray down into the water: it goes up from it.
    r.y = abs(r.y);
    vec3 mirrored = uReflective == 1 ? texture(uCube, r).rgb : uFogColor;
    if (uSceneColor == 1) mirrored = mirror(r, mirrored);
    color = mix(water, mirrored, clamp(fresnel * uReflectAmount, 0.0, 1.0));
    color += uSunColor * pow(max(dot(reflect(-uSunDirection, wn), v), 0.0), 80.0) * 0.6;
    base.a = smoothstep(0.0, 1.0, depth) * 0.92;
  } else if (uHeat > 0.0) {
    // A body seen by its heat: whatever its coat, hottest where it faces the eye and cooling
    // to a red rim, in the material's colour; no light, no haze.
    float facing = clamp(abs(dot(n, normalize(toEye))), 0.0, 1.0);
    vec3 rim = vec3(0.75, 0.12, 0.05);
    vec3 core = mix(vec3(1.0, 0.98, 0.85), vTint.rgb, 0.35);
    fragColor = vec4(mix(rim, core, pow(facing, 0.6)) * (0.55 + 0.45 * uHeat), vTint.a);
    return;
  } else {
    if (uTextured == 1) base *= texture(uTexture, vUv);
    // Snow lies on what faces up, and a little of it dusts everything else.
    if (uSnow > 0.0) {
      float lying = smoothstep(0.25, 0.75, n.y) * 0.85 + 0.15;
      base.rgb = mix(base.rgb, uSnowColor, clamp(uSnow * lying, 0.0, 1.0));
    }
    color = base.rgb;
    if (uLit == 1) {
      float diffuse = max(dot(n, uSunDirection), 0.0);
      if (uShadows == 1 && diffuse > 0.0) diffuse *= sunlight(diffuse);
      vec3 ambient = uAmbient * (1.6 + 0.6 * n.y) + vec3(0.10, 0.11, 0.13);
      color = base.rgb * (ambient + uSunColor * diffuse);
    }
    if (uReflective == 1) {
      vec3 r = reflect(-normalize(toEye), n);
      color += texture(uCube, r).rgb * uReflectAmount;
    }
  }
  if (uFogMode > 0) {
    float d = distance(vWorld, uCameraPosition);
    float keep = 1.0;
    if (uFogMode == 1) keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) keep = exp(-uFogParams.z * d);
    else keep = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    color = mix(uFogColor, color, keep);
  }
  fragColor = vec4(color, base.a);
}
)";

// Depth seen from the sun, for the shadows of the meshes that cast them; skinned bodies
// bent by their bones in the palette and pooled batches read from the pool as in the mesh pass.
inline constexpr const char* kShadowVertex = "#version 300 es\n" SCOPEHUNT_INSTANCE_SLOT R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
layout(location = 9) in vec4 aBones;
layout(location = 10) in vec4 aWeights;
uniform mat4 uLightViewProjection;
void main() {
  vec3 position = aPosition;
  if (uPooled == 1) {
    vec4 a;
    vec4 b;
    vec4 c;
    pooledVertex(a, b, c);
    position = a.xyz;
  }
  mat4 model = aModel;
  if (uSkinned == 1) model = skinning(aBones, aWeights);
  gl_Position = uLightViewProjection * model * vec4(position, 1.0);
}
)";

// Empty because the depth the pass needs comes from gl_Position through the fixed depth test, and
// createShadowMap attaches a depth texture only, with the draw buffer set to none; a colour output
// would land nowhere. The stage still has to exist, since an OpenGL ES program does not link
// without a fragment shader. With no discard, a caster's whole triangles block the sun, whatever
// its texture or alpha. No bias is added here either: sunlight() in the mesh shader subtracts it
// when comparing, 0.0008 for a surface facing the sun and 0.0023 at a facing of 0.5.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A triangle over the whole viewport with the view direction of each corner.
inline constexpr const char* kFullScreenVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 clip = corner * 2.0 - 1.0;
  vUv = corner;
  vec4 far = uInverseViewProjection * vec4(clip, 1.0, 1.0);
  vDirection = far.xyz / far.w;
  gl_Position = vec4(clip, 0.0, 1.0);
}
)";

// A gradient sky from "_Tint" with a sun glow and soft clouds; "_Rotation" turns it.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uTint;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform float uRotation;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec3 d = normalize(vDirection);
  float a = radians(uRotation);
  d = vec3(cos(a) * d.x - sin(a) * d.z, d.y, sin(a) * d.x + cos(a) * d.z);
  float up = d.y;
  vec3 zenith = uTint * 0.75;
  vec3 color = mix(uHorizon, zenith, pow(clamp(up, 0.0, 1.0), 0.55));
  if (up < 0.0) color = mix(uHorizon, uHorizon * 0.8, clamp(-up * 4.0, 0.0, 1.0));
  float sun = max(dot(d, uSunDirection), 0.0);
  color += vec3(1.0, 0.9, 0.7) * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.25);
  if (up > 0.0) {
    vec2 p = d.xz / (up + 0.12) * 1.4;
    float c = noise(p) * 0.6 + noise(p * 2.3) * 0.3 + noise(p * 5.1) * 0.1;
    c = smoothstep(0.5, 0.85, c) * clamp(up * 6.0, 0.0, 1.0);
    color = mix(color, vec3(0.97, 0.97, 0.98), c * 0.8);
  }
  fragColor = vec4(color, 1.0);
}
)";

// Particles and trails: coloured, camera-facing quads; particles are soft discs.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// With uRound at 1 the quad's 0..1 coordinates become -1..1, so their length is the distance from
// the centre: alpha is kept whole up to 0.55 and falls smoothly to nothing at 1.0, which leaves
// the corners (length 1.41) empty. At vUv (0.9, 0.5) the length is 0.8 and about 0.42 of the alpha
// remains. Otherwise the vertex alpha is used as it is. Fragments at or below 0.003, under one
// step of an 8-bit channel, are discarded and so touch neither colour nor depth. The colour is not
// multiplied by alpha, so blending has to weight it by source alpha.
inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform int uRound;
out vec4 fragColor;
void main() {
  float alpha = vColor.a;
  if (uRound == 1) alpha *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
  if (alpha <= 0.003) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// Full-screen filters read the camera's picture from uSource within uRegion (offset, size).
inline constexpr const char* kTintFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uRegion;
uniform vec3 uColor;
uniform float uStrength;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, uRegion.xy + vUv * uRegion.zw).rgb;
  float brightness = dot(c, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(mix(c, uColor * brightness, clamp(uStrength, 0.0, 1.0)), 1.0);
}
)";

inline constexpr const char* kRadialBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uRegion;
uniform vec2 uCenter;
uniform float uStrength;
uniform int uSamples;
out vec4 fragColor;
void main() {
  vec3 sum = vec3(0.0);
  // Each pixel starts its samples a different fraction of a step along the smear, so the
  // steps between samples fall apart into a fine grain instead of ghost copies.
  float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  for (int i = 0; i < 32; ++i) {
    if (i >= uSamples) break;
    float t = uStrength * (float(i) + jitter) / float(max(uSamples, 1));
    vec2 uv = mix(vUv, uCenter, t);
    sum += texture(uSource, uRegion.xy + uv * uRegion.zw).rgb;
  }
  fragColor = vec4(sum / float(max(uSamples, 1)), 1.0);
}
)";

// The interface: pixel positions, a colour, and the font's coverage or a shape (dot, ring,
// star, rounded button, a scope's mask: the colour outside a round sight of the rectangle's
// height, darkening toward its rim) over the rectangle's own coordinates, edges smoothed
// over a pixel.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aShape;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
flat out int vShape;
out float vAspect;
void main() {
  vColor = aColor;
  vUv = aUv;
  vShape = int(aShape.x + 0.5);
  vAspect = aShape.y;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
flat in int vShape;
in float vAspect;
uniform sampler2D uAtlas;
out vec4 fragColor;
float inside(float distance) {
  float w = max(fwidth(distance), 1e-4);
  return clamp(0.5 - distance / w, 0.0, 1.0);
}
float star(vec2 p) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= 1.0;
  vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, 1.0);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
  float coverage = 1.0;
  vec2 p = vUv * 2.0 - 1.0;
  if (vShape == 0) {
    coverage = texture(uAtlas, vUv).r;
  } else if (vShape == 2) {
    coverage = inside(length(p) - 1.0);
  } else if (vShape == 3) {
    coverage = inside(abs(length(p) - 0.86) - 0.14);
  } else if (vShape == 4) {
    coverage = inside(star(p));
  } else if (vShape == 5) {
    vec2 half_ = vec2(vAspect, 1.0);
    vec2 q = abs(p * half_) - (half_ - 0.4);
    coverage = inside(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.4);
  } else if (vShape == 6) {
    float d = length(p * vec2(vAspect, 1.0));
    coverage = max(1.0 - inside(d - 0.96), smoothstep(0.78, 0.96, d) * 0.55);
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

#undef SCOPEHUNT_INSTANCE_SLOT

}  // namespace engine::gl_shaders
