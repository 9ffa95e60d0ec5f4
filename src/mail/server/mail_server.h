// The server's side of mail. It works out who is asking and whose house is meant, leaves the rest to the post office,
// and keeps the owners who are online up to date.
#pragma once

#include "core/connection/game_version.h"
#include "engine/net/connection.h"
#include "engine/net/remote_call.h"
#include "mail/server/mail_file.h"
#include "mail/server/post_office.h"

namespace pimlet {

class HousingManager;
class MailService;

class MailServer : public Tracked {
public:
    static constexpr GameVersion MAIL_MIN_VERSION{4, 3, 0};
    static constexpr double LETTER_COOLDOWN = 5;
    static constexpr double RETENTION_INTERVAL = 600;

    struct OwnersLetters {
        std::string ownerName;
        std::vector<SavedLetter> letters;
    };

    explicit MailServer(MailService& service);

    void Start();
    void Update();
    bool SaveNow() { return m_file.SaveNow(m_office.Mail()); }
    bool IsMailOff() const { return m_file.IsMailOff(); }
    // The mailbox and then the sent box, for a connection that has just named its key.
    void SendEverything(const Connection& connection, uint64_t ownerKeyHash);
    void Forget(const Connection& connection) { m_lastLetterTime.erase(connection.ClientId()); }
    // Sends again the lists of the online players whose letters or copies name either person's house.
    void OnHouseChangedHands(uint64_t formerOwner, uint64_t newOwner);

    // Stores and delivers a letter from somebody who has the right to send one. With an expected owner, the letter
    // goes only if the house still has that owner.
    MailResult Post(const MailSender& sender, int clientId, int houseId, std::string_view text,
                    std::optional<uint64_t> expectedOwner = std::nullopt);

    // For administrators. Both give nothing for a house that is unknown or free.
    std::optional<OwnersLetters> GetLettersTo_Server(int houseId) const;
    std::optional<int> ClearLettersTo_Server(int houseId);

    // The owner that the sender saw comes last, and older games leave it out.
    ServerCall<int32_t, std::string, Trailing<uint64_t>> RpcServer_SendLetter;
    ServerCall<int32_t> RpcServer_MarkLetterRead;
    ServerCall<int32_t> RpcServer_DeleteLetter;
    ServerCall<int32_t> RpcServer_RemoveSentLetter;

private:
    void OnSendLetter(Connection& sender, int32_t houseId, const std::string& body, Trailing<uint64_t> expectedOwner);
    void OnMarkLetterRead(Connection& reader, int32_t letterId);
    void OnDeleteLetter(Connection& reader, int32_t letterId) { m_office.DeleteLetter(KeyOf(reader), letterId); }
    void OnRemoveSentLetter(Connection& sender, int32_t letterId) { m_office.RemoveSentCopy(KeyOf(sender), letterId); }

    MailResult TrySendLetter(const Connection& connection, int houseId, std::string_view text,
                             std::optional<uint64_t> expectedOwner);
    bool IsTooFast(const Connection& connection);
    void RemoveOldLetters();
    void ResendTrimmed();

    // 0, which no stored mail belongs to, for a connection that has named no key.
    uint64_t KeyOf(const Connection& connection) const;
    std::optional<MailRecipient> OwnerOf(int houseId) const;
    // The connections with that key whose game knows mail.
    std::vector<Connection*> Listeners(uint64_t ownerKeyHash) const;

    MailLetter ToClientLetter(const SavedLetter& letter) const;
    MailSentLetter ToClientSent(const SentCopy& copy) const;
    std::vector<MailLetter> GetClientLetters(uint64_t ownerKeyHash) const;
    std::vector<MailSentLetter> GetClientSent(uint64_t ownerKeyHash) const;

    MailService& m_service;
    HousingManager& m_housing;
    PostOffice m_office;
    MailFile m_file;
    std::map<int, double> m_lastLetterTime; // by client id
    double m_nextMailCheck = 0;
};

} // namespace pimlet
