#include "database/AgentPassword.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"

#include <QByteArray>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int SaltSize = 16;
constexpr int HashSize = 32;
// A stored count above this is refused rather than run (a damaged or
// hostile value must not stall the login).
constexpr int MaxIterations = 10000000;
// A literal, not a global QString: a hash may be made while other globals
// are still being set up.
constexpr const char* Scheme = "pbkdf2-sha256";

struct TParsedHash
{
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Hash;
};

bool Parse(const QString& aStored, TParsedHash& aParsed)
{
    static const QRegularExpression re(
        QStringLiteral("^\\$pbkdf2-sha256\\$([0-9]{1,8})\\$([A-Za-z0-9+/]+={0,2})\\$([A-Za-z0-9+/]+={0,2})$"));
    const QRegularExpressionMatch m = re.match(aStored);
    if (!m.hasMatch())
        return false;
    aParsed.Iterations = m.captured(1).toInt();
    const auto salt = QByteArray::fromBase64Encoding(m.captured(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(m.captured(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash)
        return false;
    aParsed.Salt = *salt;
    aParsed.Hash = *hash;
    return aParsed.Iterations >= 1 && aParsed.Iterations <= MaxIterations && aParsed.Salt.size() >= 8 &&
           aParsed.Hash.size() == HashSize;
}

QByteArray Derive(const QString& aPassword, const QByteArray& aSalt, int aIterations)
{
    QByteArray pw = aPassword.toUtf8();
    QByteArray out(HashSize, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(aSalt.constData()),
                                     int(aSalt.size()), aIterations, EVP_sha256(), HashSize,
                                     reinterpret_cast<unsigned char*>(out.data()));
    OPENSSL_cleanse(pw.data(), size_t(pw.size()));
    if (ok != 1)
        throw EOSError(QStringLiteral("The password could not be hashed."));
    return out;
}

}  // namespace

QString HashAgentPassword(const QString& aPassword, int aIterations)
{
    if (aPassword.isEmpty())
        return QString();
    if (aIterations < 1 || aIterations > MaxIterations)
        throw EInvalidOperation(QStringLiteral("Invalid password hash iteration count %1").arg(aIterations));
    QByteArray salt(SaltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltSize) != 1)
        throw EOSError(QStringLiteral("No random salt could be made for the password."));
    const QByteArray hash = Derive(aPassword, salt, aIterations);
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(QLatin1String(Scheme), QString::number(aIterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(hash.toBase64()));
}

bool IsAgentPasswordHash(const QString& aStored)
{
    TParsedHash parsed;
    return Parse(aStored, parsed);
}

bool AgentPasswordMatches(const QString& aStored, const QString& aPassword)
{
    TParsedHash parsed;
    if (!Parse(aStored, parsed))
        return aStored == aPassword;
    const QByteArray hash = Derive(aPassword, parsed.Salt, parsed.Iterations);
    return CRYPTO_memcmp(hash.constData(), parsed.Hash.constData(), HashSize) == 0;
}

std::vector<TPlainAgentPassword> PlainAgentPasswords(TDBAccess& aDB)
{
    std::vector<TPlainAgentPassword> rows;
    if (!aDB.FieldExists(QStringLiteral("AgentInfo"), QStringLiteral("LoginPassword")))
        return rows;
    aDB.ForEachRow(QStringLiteral("SELECT Agent_Id, LoginPassword FROM AgentInfo WHERE LoginPassword <> ''"), {},
                   [&rows](const TDBRow& aRow) {
                       const QString stored = aRow.String(1);
                       if (!stored.isEmpty() && !IsAgentPasswordHash(stored))
                           rows.push_back({aRow.Int(0), stored});
                   });
    return rows;
}

int HashPlainAgentPasswords(TDBAccess& aDB, const std::vector<TPlainAgentPassword>& aPlain)
{
    int replaced = 0;
    for (const TPlainAgentPassword& row : aPlain)
        replaced += static_cast<int>(aDB.Exec(QStringLiteral("UPDATE AgentInfo SET LoginPassword = :Hash "
                                                             "WHERE Agent_Id = :Id AND LoginPassword = :Plain"),
                                              {{QStringLiteral("Hash"), HashAgentPassword(row.Password)},
                                               {QStringLiteral("Id"), row.AgentID},
                                               {QStringLiteral("Plain"), row.Password}}) > 0);
    return replaced;
}

int HashPlainAgentPasswords(TDBAccess& aDB)
{
    return HashPlainAgentPasswords(aDB, PlainAgentPasswords(aDB));
}
