#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine {

// Class representing one linked GLSL ES 3.00 program of the GL backend (a private header:
// only the backend's own files include it). Compile errors go to the log with the
// program's name, and a program that failed draws nothing rather than crashing.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false (with a log line) when either stage fails.
  bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  // Makes it current; false when it never built.
  bool use() const;
  // Location of a uniform (-1 when the compiler dropped it).
  GLint uniform(const char* name) const;
  GLuint id() const { return program_; }
  // Deletes the program; it draws nothing from then on.
  void release();

 private:
  GLuint program_ = 0;
};

}  // namespace engine
