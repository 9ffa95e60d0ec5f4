/*
 * Fetches one address on the request's own thread and hands the outcome to the owner. The thread
 * finds libcurl at run time, lets it append received bytes to the response, and is asked during
 * the transfer whether to stop. The response is complete before m_done is set, so a caller that
 * gets a pointer from Result can read it without a lock. A failure comes back as a text with an
 * empty body.
 */
#include "engine/web/web_request.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace pimlet {
namespace {

constexpr long MAX_REDIRECTS = 5;

// The few calls of libcurl that a request makes, found once the first request is made.
struct Curl {
    // Fetch unpacks these by position, so their order must match the names there.
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
};

// Null when the system has no libcurl; it stays loaded for as long as the program runs.
const Curl* LoadCurl() {
    static std::once_flag once;
    static Curl curl;
    static bool loaded = false;
    // Requests that start together wait here for the first one. A failure is remembered too: later
    // calls get null without another try.
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        const auto find = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // The global set-up that the first handle would otherwise make for itself, which is not safe beside a
        // second thread's first handle.
        CURLcode (*global_init)(long) = nullptr;
        if (!find(global_init, "curl_global_init") || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
        loaded = find(curl.easy_init, "curl_easy_init") && find(curl.easy_cleanup, "curl_easy_cleanup") &&
                 find(curl.easy_setopt, "curl_easy_setopt") && find(curl.easy_perform, "curl_easy_perform") &&
                 find(curl.easy_getinfo, "curl_easy_getinfo") && find(curl.easy_strerror, "curl_easy_strerror");
    });
    return loaded ? &curl : nullptr;
}

// libcurl passes 1 as the unnamed size, so count is in bytes. Returning fewer than count makes it
// end the transfer with an error; a body of exactly MAX_BYTES still passes.
size_t Receive(char* bytes, size_t, size_t count, void* body) {
    auto& text = *static_cast<std::string*>(body);
    if (text.size() + count > WebRequest::MAX_BYTES) return 0;
    text.append(bytes, count);
    return count;
}

// A nonzero result aborts the transfer. The jthread's destructor requests the stop and then joins,
// so destroying a request waits until libcurl next calls this.
int ShouldAbort(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::stop_token*>(stop)->stop_requested();
}

WebRequest::Response Fetch(const std::string& address, long timeoutSeconds, std::stop_token stop) {
    const Curl* library = LoadCurl();
    if (!library) return {{}, "libcurl cannot be loaded"};
    // These local names hide libcurl's own declarations, so the calls below go through the loaded
    // pointers and need no linking.
    const auto [curl_easy_init, curl_easy_cleanup, curl_easy_setopt, curl_easy_perform, curl_easy_getinfo,
                curl_easy_strerror] = *library;
    const std::unique_ptr<CURL, decltype(curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    CURL* curl = handle.get();
    if (!curl) return {{}, curl_easy_strerror(CURLE_FAILED_INIT)};

    WebRequest::Response response;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would disturb the program's other
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    // Without this libcurl never calls ShouldAbort.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ShouldAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);

    // Returns a fresh response, so a body received in part is dropped.
    if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK) return {{}, curl_easy_strerror(result)};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Any 2xx is a success: 204 / 100 is 2, while 304 gives the error "HTTP 304".
    if (status / 100 != 2) return {{}, "HTTP " + std::to_string(status)};
    return response;
}

} // namespace

// The thread is the last member, so m_response and m_done exist before it starts to write to them.
WebRequest::WebRequest(std::string address, int timeoutSeconds)
    : m_thread([this, address = std::move(address), timeoutSeconds](std::stop_token stop) {
          m_response = Fetch(address, timeoutSeconds, stop);
          m_done = true;
      }) {}

} // namespace pimlet
