#include "game/interface/analytics_outbox.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {

namespace {

std::string HeaderLine(int64_t dropped) { return "{\"dropped\":" + std::to_string(dropped) + "}"; }

// Writes `text` to `file` + ".tmp", syncs it and renames it over `file`.
bool ReplaceFile(const std::string& file, const std::string& text) {
  const std::string tmp = file + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok =
      std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), file.c_str()) == 0) return true;
  std::remove(tmp.c_str());
  return false;
}

}  // namespace

std::string AnalyticsOutbox::StoredLine(int64_t seq, const std::string& line) {
  // `line` is an object's text: "{…}". An empty object has no members to follow the comma.
  std::string rest = line.size() > 2 ? "," + line.substr(1) : "}";
  return "{\"seq\":" + std::to_string(seq) + rest;
}

void AnalyticsOutbox::Fail(const char* what) {
  if (failed_) return;
  failed_ = true;
  engine::LogErrorF("analytics: cannot {} the outbox {}; its events are kept in memory only", what, file_);
}

void AnalyticsOutbox::Open(std::string file, size_t capBytes, int64_t retiredSeq) {
  file_ = std::move(file);
  cap_ = capBytes;
  events_.clear();
  unnumbered_.clear();
  bytes_ = 0;
  dropped_ = 0;
  maxSeq_ = retiredSeq;
  failed_ = false;
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // nothing left by an earlier run
  bool rewrite = false;
  int number = 0;
  // The cap keeps the file within cap_ bytes and its header line, so a longer one was damaged (or
  // written by something else): reading it whole made a 2 GB file cost minutes and gigabytes. Only
  // its newest cap_ bytes are read, from the first whole line in them, as the cap would have kept.
  // The size comes from the file system, not the stream: a folder in its place opens as a stream
  // of no lines whose end is reported at the largest offset there is.
  std::error_code sizeError;
  const auto fileSize = std::filesystem::file_size(file_, sizeError);
  const std::streamoff size = sizeError ? 0 : static_cast<std::streamoff>(fileSize);
  const std::streamoff most = static_cast<std::streamoff>(cap_) + kHeaderSlackBytes;
  if (size > most) {
    engine::LogErrorF("analytics: {} is {} bytes, far more than its cap of {}; only its newest events are read", file_,
                      size, cap_);
    in.seekg(size - static_cast<std::streamoff>(cap_));
    in.ignore(static_cast<std::streamsize>(cap_), '\n');
    number = -1;  // the line numbers below no longer count from the file's start
    rewrite = true;
  }
  for (std::string text; std::getline(in, text);) {
    if (number >= 0) ++number;
    if (text.empty()) continue;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (number == 1 && j.is_object() && !j.contains("seq") && j.contains("dropped") &&
        j["dropped"].is_number_integer()) {
      dropped_ = j["dropped"].get<int64_t>();
      continue;
    }
    auto seq = j.is_object() ? j.find("seq") : j.end();
    if (seq == j.end() && j.is_object() && j.contains("service")) {
      unnumbered_.push_back(std::move(text));  // an event of the game before numbering
      continue;
    }
    if (seq == j.end() || !seq->is_number_integer()) {
      if (number >= 0)
        engine::LogErrorF("analytics: {} line {} is not a whole event; it is left out", file_, number);
      else
        engine::LogErrorF("analytics: {} holds a line that is not a whole event; it is left out", file_);
      rewrite = true;
      continue;
    }
    const int64_t s = seq->get<int64_t>();
    if (s <= maxSeq_) {
      rewrite = true;  // delivered before the last run could tidy up, or out of order
      continue;
    }
    maxSeq_ = s;
    bytes_ += text.size() + 1;
    events_.push_back({s, std::move(text)});
  }
  in.close();
  // With unnumbered events the file is rewritten once they have their numbers.
  if (rewrite && unnumbered_.empty() && !Rewrite()) Fail("rewrite");
}

int64_t AnalyticsOutbox::NumberUnnumbered(int64_t nextSeq) {
  if (unnumbered_.empty()) return nextSeq;
  for (const std::string& text : unnumbered_) {
    OutboxEvent e{nextSeq, StoredLine(nextSeq, text)};
    ++nextSeq;
    MakeRoom(e.line.size() + 1);
    bytes_ += e.line.size() + 1;
    events_.push_back(std::move(e));
  }
  maxSeq_ = std::max(maxSeq_, nextSeq - 1);
  unnumbered_.clear();
  if (!file_.empty() && !Rewrite()) Fail("rewrite");
  return nextSeq;
}

bool AnalyticsOutbox::MakeRoom(size_t size) {
  bool trimmed = false;
  while (!events_.empty() && bytes_ + size > cap_) {
    bytes_ -= events_.front().line.size() + 1;
    events_.pop_front();
    ++dropped_;
    trimmed = true;
  }
  return trimmed;
}

void AnalyticsOutbox::Append(int64_t seq, const std::string& line) {
  OutboxEvent e{seq, StoredLine(seq, line)};
  maxSeq_ = std::max(maxSeq_, seq);
  const size_t size = e.line.size() + 1;
  if (size > cap_) {
    ++dropped_;  // larger than the whole outbox: kept nowhere
    if (!file_.empty() && !failed_ && !Rewrite()) Fail("write");
    return;
  }
  const bool trimmed = MakeRoom(size);
  events_.push_back(std::move(e));
  bytes_ += size;
  if (file_.empty() || failed_) return;
  if (trimmed) {
    if (!Rewrite()) Fail("write");
    return;
  }
  std::FILE* f = std::fopen(file_.c_str(), "ab");
  const std::string text = events_.back().line + "\n";
  // One fputs of a short line and one flush: a single write, whole or not at all.
  bool ok = f && std::fputs(text.c_str(), f) >= 0 && std::fflush(f) == 0;
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) Fail("write");
}

void AnalyticsOutbox::RemoveThrough(int64_t seq) {
  bool removed = false;
  while (!events_.empty() && events_.front().seq <= seq) {
    bytes_ -= events_.front().line.size() + 1;
    events_.pop_front();
    removed = true;
  }
  if (removed && !file_.empty() && !failed_ && !Rewrite()) Fail("rewrite");
}

void AnalyticsOutbox::Clear() {
  events_.clear();
  bytes_ = 0;
  if (file_.empty() || failed_) return;
  if (dropped_ == 0) {
    std::remove(file_.c_str());
    std::remove((file_ + ".tmp").c_str());
    return;
  }
  if (!Rewrite()) Fail("empty");
}

bool AnalyticsOutbox::Rewrite() {
  std::string text;
  if (dropped_ > 0) text += HeaderLine(dropped_) + "\n";
  for (const OutboxEvent& e : events_) text += e.line + "\n";
  return ReplaceFile(file_, text);
}

}  // namespace game
