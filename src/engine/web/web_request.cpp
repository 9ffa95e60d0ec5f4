#include "engine/web/web_request.h"

#include <curl/curl.h>

#include <memory>

namespace pimlet {
namespace {

constexpr long MAX_REDIRECTS = 5;

size_t Receive(char* bytes, size_t, size_t count, void* body) {
    auto& text = *static_cast<std::string*>(body);
    if (text.size() + count > WebRequest::MAX_BYTES) return 0;
    text.append(bytes, count);
    return count;
}

int ShouldAbort(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::stop_token*>(stop)->stop_requested();
}

WebRequest::Response Fetch(const std::string& address, long timeoutSeconds, std::stop_token stop) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    CURL* curl = handle.get();
    if (!curl) return {{}, curl_easy_strerror(CURLE_FAILED_INIT)};

    WebRequest::Response response;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ShouldAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);

    if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK) return {{}, curl_easy_strerror(result)};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status / 100 != 2) return {{}, "HTTP " + std::to_string(status)};
    return response;
}

} // namespace

WebRequest::WebRequest(std::string address, int timeoutSeconds)
    : m_thread([this, address = std::move(address), timeoutSeconds](std::stop_token stop) {
          m_response = Fetch(address, timeoutSeconds, stop);
          m_done = true;
      }) {}

} // namespace pimlet
