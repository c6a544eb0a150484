#pragma once
// HTTP over libcurl's multi interface: send() only queues, poll() moves every transfer on
// without waiting, so the frame loop never stalls on the network.
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/services/http.h"

namespace zt {

class CurlHttp : public HttpClient {
public:
    explicit CurlHttp(std::chrono::milliseconds connectTimeout = std::chrono::seconds(5),
                      std::chrono::milliseconds totalTimeout = std::chrono::seconds(10),
                      std::size_t maxReplyBytes = std::size_t{64} * 1024);
    // Transfers still in flight are dropped and their requests finish with an error.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    std::shared_ptr<HttpRequest> send(HttpMethod method, const std::string& url) override;
    void poll() override;

private:
    struct Transfer;
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* transfer);
    void finish(CURL* easy, CURLcode code);

    const long connectTimeoutMs_, totalTimeoutMs_;
    const std::size_t maxReplyBytes_;
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace zt
