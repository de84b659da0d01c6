// The native poster: libcurl on one worker thread that lives as long as the poster. The frame
// thread and the worker share only the job and the outcome, under one mutex.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/http_post.h"

namespace engine {

namespace {

// curl_global_init is not safe to race with other threads' first use; once per process.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  // A collector's answer is a few bytes; a flood is cut off rather than kept.
  if (body->size() + size * count > (1u << 16)) return 0;
  body->append(data, size * count);
  return size * count;
}

class CurlPoster final : public HttpPoster {
 public:
  explicit CurlPoster(const HttpPostConfig& config) : config_(config) {
    GlobalInit();
    worker_ = std::thread([this] { Run(); });
  }

  ~CurlPoster() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    abort_ = true;
    wake_.notify_all();
    worker_.join();
  }

  bool Start(const std::string& url, std::string body) override {
    if (busy_) return false;
    if (std::string why = CollectorUrlProblem(url); !why.empty()) {
      LogErrorF("http: not sending to {}: {}", url, why);
      return false;
    }
    {
      std::lock_guard lock(mutex_);
      url_ = url;
      body_ = std::move(body);
      hasJob_ = true;
      outcome_.reset();
    }
    busy_ = true;
    wake_.notify_all();
    return true;
  }

  std::optional<HttpOutcome> Poll() override {
    if (!busy_) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (!outcome_) return std::nullopt;
    busy_ = false;
    std::optional<HttpOutcome> out = std::move(outcome_);
    outcome_.reset();
    return out;
  }

  bool Busy() const override { return busy_; }

 private:
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlPoster*>(user)->abort_ ? 1 : 0;
  }

  void Run() {
    CURL* curl = curl_easy_init();
    while (true) {
      std::string url, body;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || hasJob_; });
        if (stop_) break;
        hasJob_ = false;
        url = std::move(url_);
        body = std::move(body_);
      }
      HttpOutcome outcome = curl ? Perform(curl, url, body) : HttpOutcome{0, "libcurl could not start"};
      std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
    }
    if (curl) curl_easy_cleanup(curl);
  }

  HttpOutcome Perform(CURL* curl, const std::string& url, const std::string& body) {
    curl_easy_reset(curl);
    HttpOutcome out;
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM in a threaded game
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(config_.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      out.status = static_cast<int>(status);
    } else {
      out.status = 0;
      out.body = error[0] ? error : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    return out;
  }

  HttpPostConfig config_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool hasJob_ = false;
  std::string url_;
  std::string body_;
  std::optional<HttpOutcome> outcome_;
  std::atomic<bool> abort_{false};
  bool busy_ = false;  // frame thread only
};

}  // namespace

std::unique_ptr<HttpPoster> HttpPoster::Create(const HttpPostConfig& config) {
  return std::make_unique<CurlPoster>(config);
}

}  // namespace engine
