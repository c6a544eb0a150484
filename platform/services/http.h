#pragma once
// HTTP client. Requests complete in the background; the engine polls them once per
// frame, so a timed sequence waiting on a request resumes on the main loop.
#include <cstdint>
#include <memory>
#include <string>

namespace zt {

enum class HttpMethod { Get, PostEmptyForm };

struct HttpResult {
    bool done = false;
    bool error = false;  // transport failure or timeout
    long status = 0;     // HTTP status when the server answered
    std::string body;    // reply body as text (capped by the backend)
    std::string errorText;
};

// A request in flight. The backend fills `result` and sets `result.done` from poll().
class HttpRequest {
public:
    HttpRequest(HttpMethod m, std::string u) : method(m), url(std::move(u)) {}
    virtual ~HttpRequest() = default;
    const HttpMethod method;
    const std::string url;
    HttpResult result;
    bool isDone() const { return result.done; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a request; never blocks.
    virtual std::shared_ptr<HttpRequest> send(HttpMethod method, const std::string& url) = 0;
    // Advances transfers and marks finished requests done; called once per frame.
    virtual void poll() = 0;
};

}  // namespace zt
