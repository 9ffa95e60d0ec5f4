// Fetches a small document over HTTP or HTTPS on a thread of its own. Certificates are verified, and a redirect may
// only lead to HTTPS. Destroying the request abandons it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace pimlet {

class WebRequest {
public:
    static constexpr size_t MAX_BYTES = 1 << 20;

    struct Response {
        std::string body;
        std::string error; // empty when the server answered with success
    };

    WebRequest(std::string address, int timeoutSeconds);

    // Null until it is over.
    const Response* Result() const { return m_done ? &m_response : nullptr; }

private:
    Response m_response;
    std::atomic<bool> m_done = false;
    std::jthread m_thread; // last, so that it ends before what it writes to
};

} // namespace pimlet
