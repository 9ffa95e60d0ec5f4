#include "clients/counted_loop.h"

namespace pimlet {
namespace {

constexpr uint64_t IP_AND_UDP_HEADERS = 28;

class CountedSocket final : public nerivo::IDatagramSocket {
public:
    CountedSocket(std::unique_ptr<IDatagramSocket> socket, std::shared_ptr<std::atomic<uint64_t>> receivedBytes)
        : m_socket(std::move(socket)), m_receivedBytes(std::move(receivedBytes)) {}

    nerivo::EndPoint LocalEndPoint() const override { return m_socket->LocalEndPoint(); }

    void StartReceiving(Receiver receiver) override {
        m_socket->StartReceiving([this, receiver = std::move(receiver)](
                                     std::error_code error, const nerivo::EndPoint& source, nerivo::ByteView datagram) {
            if (!error) m_receivedBytes->fetch_add(datagram.size() + IP_AND_UDP_HEADERS, std::memory_order_relaxed);
            receiver(error, source, datagram);
        });
    }

    std::error_code SendTo(const nerivo::EndPoint& target, nerivo::ByteView datagram) override {
        return m_socket->SendTo(target, datagram);
    }

private:
    std::unique_ptr<IDatagramSocket> m_socket;
    std::shared_ptr<std::atomic<uint64_t>> m_receivedBytes;
};

class CountedLoop final : public nerivo::IEventLoop {
public:
    explicit CountedLoop(std::shared_ptr<std::atomic<uint64_t>> receivedBytes)
        : m_receivedBytes(std::move(receivedBytes)) {}

    nerivo::Ticks Now() const override { return m_loop->Now(); }
    std::unique_ptr<nerivo::ITimer> MakeTimer(std::function<void()> onFire) override {
        return m_loop->MakeTimer(std::move(onFire));
    }
    std::unique_ptr<nerivo::IDatagramSocket> Bind(const nerivo::EndPoint& local, const nerivo::SocketOptions& options,
                                                  std::error_code& error) override {
        std::unique_ptr<nerivo::IDatagramSocket> socket = m_loop->Bind(local, options, error);
        if (!socket) return nullptr;
        return std::make_unique<CountedSocket>(std::move(socket), m_receivedBytes);
    }
    void Start(std::function<void()> onWake) override { m_loop->Start(std::move(onWake)); }
    void Stop() override { m_loop->Stop(); }
    void Wake() override { m_loop->Wake(); }
    void Invoke(const std::function<void()>& work) override { m_loop->Invoke(work); }
    bool IsCurrentThread() const override { return m_loop->IsCurrentThread(); }

private:
    std::unique_ptr<nerivo::IEventLoop> m_loop = nerivo::MakeAsioEventLoop();
    std::shared_ptr<std::atomic<uint64_t>> m_receivedBytes;
};

} // namespace

std::unique_ptr<nerivo::IEventLoop> MakeCountedLoop(std::shared_ptr<std::atomic<uint64_t>> receivedBytes) {
    return std::make_unique<CountedLoop>(std::move(receivedBytes));
}

} // namespace pimlet
