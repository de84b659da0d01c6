// The native poster: libcurl on one worker thread that lives as long as the poster. The frame
// thread and the worker share only the job and the outcome, under one mutex.
//
// libcurl is opened by the worker (dlopen), not linked: linked, it and the two dozen libraries
// behind it (TLS, Kerberos, LDAP, IDN …) are mapped and relocated before main on every start,
// some 20 ms, although most runs never post anything (no collector set).
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/http_post.h"

namespace engine {

namespace {

// The part of libcurl the poster calls, looked up once per process. `problem` is empty when every
// entry is there; otherwise it says what is missing, and each request answers with it.
struct CurlApi {
  std::string problem;
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  void (*easy_reset)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

template <class F> bool Find(void* lib, const char* name, F& out, std::string& problem) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out && problem.empty()) problem = std::string("libcurl has no ") + name;
  return out != nullptr;
}

// Opened on first use and kept for the process: curl_global_init is not safe to race with other
// threads' first use, and libcurl is never unloaded under a poster that may still run.
const CurlApi& Curl() {
  static const CurlApi api = [] {
    CurlApi a{};
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      a.problem = std::string("libcurl could not be loaded (") + (why ? why : "libcurl.so.4") +
                  "); install libcurl4 to send analytics";
      return a;
    }
    Find(lib, "curl_global_init", a.global_init, a.problem);
    Find(lib, "curl_easy_init", a.easy_init, a.problem);
    Find(lib, "curl_easy_cleanup", a.easy_cleanup, a.problem);
    Find(lib, "curl_easy_reset", a.easy_reset, a.problem);
    Find(lib, "curl_easy_setopt", a.easy_setopt, a.problem);
    Find(lib, "curl_easy_perform", a.easy_perform, a.problem);
    Find(lib, "curl_easy_getinfo", a.easy_getinfo, a.problem);
    Find(lib, "curl_easy_strerror", a.easy_strerror, a.problem);
    Find(lib, "curl_slist_append", a.slist_append, a.problem);
    Find(lib, "curl_slist_free_all", a.slist_free_all, a.problem);
    if (a.problem.empty()) a.global_init(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return api;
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
    // No log line from here (the log is the frame thread's): a missing libcurl reaches the
    // delivery as each request's outcome, which it reports.
    const CurlApi& api = Curl();
    CURL* curl = api.problem.empty() ? api.easy_init() : nullptr;
    const std::string noCurl = api.problem.empty() ? "libcurl could not start" : api.problem;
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
      HttpOutcome outcome = curl ? Perform(api, curl, url, body) : HttpOutcome{0, noCurl};
      std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
    }
    if (curl) api.easy_cleanup(curl);
  }

  HttpOutcome Perform(const CurlApi& api, CURL* curl, const std::string& url, const std::string& body) {
    api.easy_reset(curl);
    HttpOutcome out;
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = api.slist_append(nullptr, "Content-Type: application/json");
    api.easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM in a threaded game
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(config_.timeoutMs));
    api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    const CURLcode code = api.easy_perform(curl);
    if (code == CURLE_OK) {
      long status = 0;
      api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      out.status = static_cast<int>(status);
    } else {
      out.status = 0;
      out.body = error[0] ? error : api.easy_strerror(code);
    }
    api.slist_free_all(headers);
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
