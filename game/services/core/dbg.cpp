/*
 * Holds the non-template end of the logger: the templates in the header assemble each line,
 * starting it with Prefix, and the writers here pass the finished text to the engine log.
 */
#include "game/services/core/dbg.h"

#include "engine/core/log.h"
#include "game/services/core/string_logging_extensions.h"

std::string DbgCaller::Prefix() const {
  if (typed_) return "[" + typed_() + "]";
  // An empty explicit name falls through to [NoClass].
  if (!named_.empty()) return "[" + std::string(named_) + "]";
  return "[NoClass]";
}

std::string Dbg::Colored(std::string_view text, std::string_view color) {
  return StringLoggingExtensions::Colored(text, color);
}

void Dbg::WriteInfo(const std::string& text) {
  engine::Log::Info(text);
}
void Dbg::WriteWarning(const std::string& text) {
  engine::Log::Warning(text);
}
void Dbg::WriteError(const std::string& text) {
  engine::Log::Error(text);
}
