// The page's poster: the browser's fetch. The request runs in the browser; its outcome waits in
// a slot of the page (Module.swingcutPosts) until the frame loop polls it.
#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/platform/http_post.h"

namespace engine {

namespace {

// clang-format off
// The collector is on another origin than the page: a JSON body makes the browser ask the
// collector first (CORS), and credentials are never sent along.
EM_JS(void, sc_web_post_start, (int id, const char* url, const char* body), {
  var slots = Module.swingcutPosts || (Module.swingcutPosts = {});
  slots[id] = null;
  fetch(UTF8ToString(url), {
    method: 'POST', body: UTF8ToString(body), headers: { 'Content-Type': 'application/json' },
    credentials: 'omit', cache: 'no-store', redirect: 'error', mode: 'cors'
  }).then(function (r) {
    return r.text().then(function (t) { slots[id] = { status: r.status, body: t }; });
  }).catch(function (e) { slots[id] = { status: 0, body: String(e) }; });
});
// -1 while the request is under way.
EM_JS(int, sc_web_post_status, (int id), {
  var s = Module.swingcutPosts && Module.swingcutPosts[id];
  return s ? s.status : -1;
});
EM_JS(int, sc_web_post_body_size, (int id), { return lengthBytesUTF8(Module.swingcutPosts[id].body) + 1; });
EM_JS(void, sc_web_post_take_body, (int id, char* out, int size), {
  stringToUTF8(Module.swingcutPosts[id].body, out, size);
  delete Module.swingcutPosts[id];
});
// clang-format on

class FetchPoster final : public HttpPoster {
 public:
  bool Start(const std::string& url, std::string body) override {
    if (busy_) return false;
    if (std::string why = CollectorUrlProblem(url); !why.empty()) {
      LogErrorF("http: not sending to {}: {}", url, why);
      return false;
    }
    ++id_;
    sc_web_post_start(id_, url.c_str(), body.c_str());
    busy_ = true;
    return true;
  }

  std::optional<HttpOutcome> Poll() override {
    if (!busy_) return std::nullopt;
    const int status = sc_web_post_status(id_);
    if (status < 0) return std::nullopt;
    busy_ = false;
    HttpOutcome out;
    out.status = status;
    std::string body(static_cast<size_t>(sc_web_post_body_size(id_)), '\0');
    sc_web_post_take_body(id_, body.data(), static_cast<int>(body.size()));
    body.resize(body.find('\0'));
    out.body = std::move(body);
    return out;
  }

  bool Busy() const override { return busy_; }

 private:
  int id_ = 0;
  bool busy_ = false;
};

}  // namespace

// The page has no timeout of its own to set: the browser ends a request it cannot complete.
std::unique_ptr<HttpPoster> HttpPoster::Create(const HttpPostConfig&) { return std::make_unique<FetchPoster>(); }

}  // namespace engine
