#include "hosts/headless/curl_http.h"

#include <mutex>

#include "platform/services/opener.h"

namespace zt {

struct CurlHttp::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_mime* form = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_mime_free(form);
    }
};

namespace {

void fail(HttpRequest& request, std::string text) {
    request.result.error = true;
    request.result.errorText = std::move(text);
    request.result.done = true;
}

}  // namespace

CurlHttp::CurlHttp(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout,
                   std::size_t maxReplyBytes)
    : connectTimeoutMs_(static_cast<long>(connectTimeout.count())),
      totalTimeoutMs_(static_cast<long>(totalTimeout.count())),
      maxReplyBytes_(maxReplyBytes) {
    // Global setup is not safe to race with other curl users, so it happens once per process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();  // when it could not start, every request fails (send)
}

CurlHttp::~CurlHttp() {
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        fail(*transfer->request, "cancelled: the HTTP client was shut down");
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

std::size_t CurlHttp::onData(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto* transfer = static_cast<Transfer*>(userdata);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->cap) {
        transfer->tooLarge = true;
        return 0;  // a short count makes curl abort the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::shared_ptr<HttpRequest> CurlHttp::send(HttpMethod method, const std::string& url) {
    auto request = std::make_shared<HttpRequest>(method, url);
    // Whatever the caller passes, only plain http(s) addresses ever reach curl.
    if (!isWebAddress(url)) {
        fail(*request, "refused: not a web address");
        return request;
    }
    if (!multi_) {
        fail(*request, "the HTTP client did not start (curl_multi_init failed)");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->cap = maxReplyBytes_;
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        fail(*request, "curl_easy_init failed");
        return request;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttp::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Signals would interrupt the game's own threads for curl's timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs_);
    // Lets curl refuse an announced oversize reply before any of it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes_));
    // A redirect must not turn a web request into file:// or anything else curl can speak.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    if (method == HttpMethod::PostEmptyForm) {
        // A form with no fields: curl still sends the multipart Content-Type and closing boundary.
        transfer->form = curl_mime_init(easy);
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->form);
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        fail(*request, "curl_multi_add_handle failed");
        return request;
    }
    transfers_.emplace(easy, std::move(transfer));
    return request;
}

void CurlHttp::poll() {
    if (!multi_) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
}

void CurlHttp::finish(CURL* easy, CURLcode code) {
    const auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    Transfer& transfer = *it->second;
    HttpResult& result = transfer.request->result;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (code == CURLE_OK) {
        result.body = std::move(transfer.body);
    } else {
        result.error = true;
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            result.errorText = "reply too large";
        else
            result.errorText = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
    }
    result.done = true;
    curl_multi_remove_handle(multi_, easy);
    transfers_.erase(it);
}

}  // namespace zt
