// Templates read ahead on worker threads. A scene names the windows it is made of before it
// makes them, and reading and parsing their files is most of a start's loading: the workers
// take the named templates, largest first (each template's nested templates next), while the
// thread that builds the scene takes each one as it gets to it. It waits only for a template a
// worker is parsing at that moment; one that no worker has started yet it reads itself.
//
// The workers touch nothing but the template files and the log. A template path is read only
// when `TemplatePathProblem` finds nothing wrong with it.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/json.h"

namespace engine {

// Why a template path is refused, or empty when it is fine. A path names a file inside the
// prefab folder, with "/" between folders: ".." steps, absolute paths and backslashes (a
// folder separator elsewhere) could reach any file.
std::string TemplatePathProblem(const std::string& path);

// The templates a node names (its own "prefab" and those of its children, at any depth), in
// the order the node is built.
void CollectNestedTemplates(const Json& node, std::vector<std::string>& out);

class TemplateReadAhead {
 public:
  struct Read {
    bool readable = false;  // false: the file could not be read
    Json root;              // the parsed text (discarded when it did not parse)
  };

  // Starts `workers` threads on the templates `paths` of the prefab folder `folder` (fewer when
  // the system gives fewer; with none, each Take reads its template itself).
  TemplateReadAhead(std::string folder, const std::vector<std::string>& paths, int workers);
  // Stops the workers; what they have not started is dropped.
  ~TemplateReadAhead();
  TemplateReadAhead(const TemplateReadAhead&) = delete;
  TemplateReadAhead& operator=(const TemplateReadAhead&) = delete;

  // The template at `path`: as a worker read it (waiting while one reads it), or read here when
  // none has started it. Nothing for a path that was never named (nor nested in a named one) or
  // that was taken before: the caller reads those itself.
  std::optional<Read> Take(const std::string& path);

 private:
  enum class State { Queued, Parsing, Done, Taken };
  struct Entry {
    State state = State::Queued;
    Read read;
  };
  std::string FileOf(const std::string& path) const { return folder_ + "/" + path + ".json"; }
  void Queue(const std::string& path, bool next);  // with the lock held
  Read ReadOne(const std::string& path) const;     // without the lock
  void Finish(Entry& entry, Read read, State state);  // with the lock held: keeps it, queues its nested ones
  void Work();

  std::string folder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> queue_;
  std::unordered_map<std::string, Entry> entries_;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
