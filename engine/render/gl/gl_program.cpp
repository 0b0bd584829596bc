/*
 * Turns a vertex and a fragment source into one linked GL program and owns its handle. build()
 * sends both sources through compile(), links the results and stores the handle in program_ once
 * linking has succeeded, so 0 there means there is nothing to draw with. The GL calls need the
 * owning context to be current, and that includes the destructor while a program is held.
 */
#include "render/gl/gl_program.h"

#include <vector>

#include "core/log.h"

namespace engine {

namespace {

// The caller owns the shader returned; 0 means the compile failed and the log already has the
// reason.
GLuint compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL reports a length of 0 when there is no log, so at least one zero byte is kept and
  // text.data() stays a valid empty string.
  std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  Log::error("shader '{}' ({} stage) does not compile: {}", name,
             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // A shader still attached is only marked for deletion, and the driver keeps its compiled
  // form for as long as the program lives; the linked program needs neither.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    Log::error("shader '{}' does not link: {}", name, text.data());
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

void GlProgram::release() {
  if (program_) glDeleteProgram(program_);
  // With the handle at 0, a second release() or the destructor deletes nothing.
  program_ = 0;
}

bool GlProgram::use() const {
  // On false the program that was current before stays current.
  if (!program_) return false;
  glUseProgram(program_);
  return true;
}

GLint GlProgram::uniform(const char* name) const {
  return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace engine
