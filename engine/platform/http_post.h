#pragma once
// Posting small documents (analytics batches) to a collector without holding up the frame. One
// request at a time: Start hands the request over and returns at once; Poll, called from the
// frame loop, returns the outcome once it has arrived. Natively the request runs on a worker
// thread of its own (libcurl); in the page it is the browser's fetch, which runs on its own.
//
// Guarantees:
//   - Start and Poll never block on the network; the poster's destructor ends a request still
//     in flight (natively it aborts the transfer and joins the worker) instead of waiting for it.
//   - Every started request ends in exactly one outcome from Poll: a status (200, 503, …) with
//     the response's body, or status 0 and what went wrong (no connection, reset, timeout).
//   - Only addresses CollectorUrlProblem accepts are contacted; redirects are not followed.
// Main thread only: Start, Poll and the destructor are not to be called from several threads.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why `url` may not receive data, or empty when it may: an https address, or plain http to a
// loopback host only (127.x.x.x, [::1], localhost), so nothing leaves the machine unencrypted.
std::string CollectorUrlProblem(std::string_view url);

struct HttpOutcome {
  int status = 0;    // the HTTP status; 0 when no response arrived
  std::string body;  // the response's body, or what went wrong when status is 0
};

struct HttpPostConfig {
  int timeoutMs = 15000;  // the whole request, connection included
};

class HttpPoster {
 public:
  // libcurl natively, fetch in the page.
  static std::unique_ptr<HttpPoster> Create(const HttpPostConfig& config = {});
  virtual ~HttpPoster() = default;

  // Starts a POST of `body` (sent as application/json). False, and nothing started, while an
  // earlier request has not been polled to its end or when the address is refused.
  virtual bool Start(const std::string& url, std::string body) = 0;
  // The outcome of the request in flight once it has ended (once per request), else nothing.
  virtual std::optional<HttpOutcome> Poll() = 0;
  virtual bool Busy() const = 0;
};

}  // namespace engine
