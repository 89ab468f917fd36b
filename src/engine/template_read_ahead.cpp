#include "engine/template_read_ahead.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/paths.h"

namespace engine {

std::string TemplatePathProblem(const std::string& path) {
  if (path.empty()) return "the path is empty";
  if (path.front() == '/') return "the path is absolute";
  if (path.find('\\') != std::string::npos) return "the path holds a backslash";
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    if (path.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
      return "the path steps out with \"..\"";
    if (slash == std::string::npos) return {};
    start = slash + 1;
  }
}

void CollectNestedTemplates(const Json& node, std::vector<std::string>& out) {
  if (!node.is_object()) return;
  if (auto p = ReadString(node, "prefab")) out.push_back(std::move(*p));
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it) CollectNestedTemplates(child, out);
}

TemplateReadAhead::TemplateReadAhead(std::string folder, const std::vector<std::string>& paths, int workers)
    : folder_(std::move(folder)) {
  // Largest file first: the longest parse starts at once, and the small ones fill in beside it
  // (the builder meets them in scene order, mostly long after they are done).
  std::vector<std::pair<uintmax_t, std::string>> bySize;
  for (const std::string& path : paths) {
    if (!TemplatePathProblem(path).empty()) continue;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(FileOf(path), ec);
    bySize.emplace_back(ec ? 0 : size, path);
  }
  std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [size, path] : bySize) Queue(path, false);
  }
  for (int i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // the system gives no more threads: the builder reads the rest itself
    }
  }
}

TemplateReadAhead::~TemplateReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void TemplateReadAhead::Queue(const std::string& path, bool next) {
  if (!TemplatePathProblem(path).empty() || entries_.count(path)) return;
  entries_.emplace(path, Entry{});
  if (next) queue_.push_front(path);
  else queue_.push_back(path);
}

TemplateReadAhead::Read TemplateReadAhead::ReadOne(const std::string& path) const {
  Read read;
  std::string text;
  read.readable = Paths::ReadFile(FileOf(path), text);
  if (read.readable) read.root = ParseJson(text);
  return read;
}

void TemplateReadAhead::Finish(Entry& entry, Read read, State state) {
  std::vector<std::string> nested;
  CollectNestedTemplates(read.root, nested);
  // The nested templates are wanted as soon as their template is built: they go first, in the
  // order the build meets them.
  for (auto it = nested.rbegin(); it != nested.rend(); ++it) Queue(*it, true);
  entry.read = std::move(read);
  entry.state = state;
  changed_.notify_all();
}

void TemplateReadAhead::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const std::string path = std::move(queue_.front());
    queue_.pop_front();
    Entry& entry = entries_[path];  // entries are never erased: the reference stays valid
    if (entry.state != State::Queued) continue;  // the builder took it first
    entry.state = State::Parsing;
    lock.unlock();
    Read read = ReadOne(path);
    lock.lock();
    Finish(entry, std::move(read), State::Done);
  }
}

std::optional<TemplateReadAhead::Read> TemplateReadAhead::Take(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = entries_.find(path);
  if (it == entries_.end() || it->second.state == State::Taken) return std::nullopt;
  Entry& entry = it->second;
  if (entry.state == State::Queued) {
    // No worker has started it: read here rather than wait for one.
    entry.state = State::Parsing;
    lock.unlock();
    Read read = ReadOne(path);
    lock.lock();
    Finish(entry, std::move(read), State::Taken);
    return std::move(entry.read);
  }
  changed_.wait(lock, [&] { return entry.state == State::Done; });
  entry.state = State::Taken;
  return std::move(entry.read);
}

}  // namespace engine
