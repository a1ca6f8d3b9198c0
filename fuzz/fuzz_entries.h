#pragma once
// The readers of outside input, one entry each, shared by the libFuzzer targets (fuzz/targets/)
// and the corpus replay test. An entry feeds one input through the reader the game uses and
// answers the empty text when the reader behaved, else one line naming the broken property.
// A crash, a hang or a sanitizer report is a fault as well.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The stored player record: loaded as the game loads it at start, saved, loaded again.
std::string PlayerRecord(std::string_view input);
// A level data file in the data folder: loaded as a level loads it, saved, loaded again.
std::string LevelData(std::string_view input);
// A template file's text, parsed and checked as a template load does (nested templates come
// from content).
std::string Template(std::string_view input);
// An --input script's text.
std::string InputScript(std::string_view input);
// The command line: the input's NUL-separated pieces are the arguments after the program name.
std::string CommandLine(std::string_view input);

struct Target {
  const char* name;  // the target is fuzz_<name>; its corpus fuzz/corpus/<name>/
  std::string (*entry)(std::string_view);
  // Seeds from content: folders under content/Resources, searched recursively, and the file
  // name ending a seed has there.
  std::vector<std::string> contentFolders;
  const char* extension;
  // Seeds left out: files under those folders that take seconds each (they decode music).
  std::vector<std::string> slowSeeds = {};
};
const std::vector<Target>& Targets();

// Once per process, before the first entry: content from `contentDir`, a scratch data folder,
// every component type registered, the console quiet.
void Setup(const std::string& contentDir);

}  // namespace fuzz
