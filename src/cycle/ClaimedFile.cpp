#include "cycle/ClaimedFile.h"

#include "cycle/LogTexts.h"

ClaimedFile::ClaimedFile(FileClaims& claims, PrintLog& log, QString path, QString newName, int item)
    : m_claims(claims), m_log(log), m_path(std::move(path)), m_newName(std::move(newName)), m_item(item)
{
}

ClaimedFile::~ClaimedFile()
{
    // finished() also tells the log that the file's handling is over, waiting or not.
    if (m_state != State::PutBack)
        m_claims.finished(m_newName);
}

bool ClaimedFile::handedBefore(const QString& part) const
{
    return m_claims.handedBefore(m_newName, part);
}

bool ClaimedFile::interrupted() const
{
    return m_unknownEnd || m_claims.interruptedBefore(m_newName);
}

bool ClaimedFile::anyHanded() const
{
    return !m_handed.isEmpty() || m_claims.handedAnyBefore(m_newName);
}

template <typename Write> void ClaimedFile::record(Write write)
{
    try {
        write();
    } catch (const JournalError&) {
        // Given back with the disk's error: put back when nothing went out, else left open in
        // the journal as it stands, for the next start to send what is left.
        giveBack(LogTexts::kJournalError + LogTexts::kCauseSeparator + m_claims.journalFailure());
        throw;
    }
}

void ClaimedFile::handing(const QString& part, const QString& printer)
{
    record([&] { m_claims.handing(m_newName, part, printer); });
    m_handed.append(part);
}

void ClaimedFile::ended(const QString& part)
{
    // Unrecorded, a printed part's end reads as unseen at the next start, which sends the rest
    // and never this part again.
    record([&] { m_claims.ended(m_newName, part); });
    m_ended.append(part);
}

void ClaimedFile::notHanded(const QString& part)
{
    record([&] { m_claims.notHanded(m_newName, part); });
    m_handed.removeAll(part);
}

void ClaimedFile::endUnknown(const QString&)
{
    m_unknownEnd = true;
}

void ClaimedFile::stopped()
{
    m_log.withdraw(m_item + 1, m_log.count() - m_item - 1);
    if (anyHanded()) {
        m_log.withdraw(m_item, 1);
        waitForLater();
        return;
    }
    putBack();
}

void ClaimedFile::putBack()
{
    if (!m_claims.release(m_path, m_newName)) {
        // It refused its found name; nothing of it was printed, and its entry says so.
        m_log.setText(m_item, LogTexts::kFaulty + m_newName + LogTexts::kRenameError);
        return;
    }
    m_state = State::PutBack;
    m_log.withdraw(m_item, 1);
}

void ClaimedFile::giveBack(const QString& errorText)
{
    m_log.withdraw(m_item + 1, m_log.count() - m_item - 1);
    if (anyHanded()) {
        m_log.setText(m_item, m_newName + errorText);
        waitForLater();
        return;
    }
    if (m_claims.release(m_path, m_newName)) {
        m_state = State::PutBack;
        m_log.setText(m_item, m_path + errorText);
    } else {
        m_log.setText(m_item, LogTexts::kFaulty + m_newName + errorText);
    }
}

void ClaimedFile::waitForLater()
{
    m_state = State::Waiting;
    m_claims.wait(m_newName, m_handed, m_ended);
}
