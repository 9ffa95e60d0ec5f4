// A few residents who live on a server from the moment that this is made until they leave.
#pragma once

#include <deque>
#include <optional>

#include "clients/client_threads.h"
#include "clients/resident.h"

namespace pimlet {

class Neighbourhood {
public:
    static constexpr int SIZE = 8;

    Neighbourhood(const TownFacts& town, uint16_t port, int visit) {
        for (int i = 0; i < SIZE; ++i) m_residents.emplace_back(town, port, i, SIZE, visit);
        m_threads.emplace(SIZE, [this](int index, double now) { m_residents[index].Step(now); });
    }

    // Gives all their receipts, oldest first.
    std::vector<Receipt> Leave() {
        m_threads.reset();
        std::vector<Receipt> receipts;
        for (const Resident& resident : m_residents)
            std::ranges::copy(resident.Receipts(), std::back_inserter(receipts));
        std::ranges::sort(receipts, {}, &Receipt::confirmedAt);
        return receipts;
    }

private:
    std::deque<Resident> m_residents;
    std::optional<ClientThreads> m_threads;
};

} // namespace pimlet
