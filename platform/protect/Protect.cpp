#include "platform/protect/Protect.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
const char* const KeyFileName = "protect.key";

struct KeyState
{
    std::mutex Lock;
    QString FolderOverride;
    QByteArray Key;          // the key of CachedFile, empty when not read yet
    QString CachedFile;
};

KeyState& State()
{
    static KeyState state;
    return state;
}

QString StandardFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Fenwold, Inc.");
}

QString FolderLocked(const KeyState& s)
{
    return s.FolderOverride.isEmpty() ? StandardFolder() : s.FolderOverride;
}

QString FileLocked(const KeyState& s)
{
    return FolderLocked(s) + QLatin1Char('/') + QLatin1String(KeyFileName);
}

QString SystemError(int aErr)
{
    return QString::fromLocal8Bit(std::strerror(aErr));
}

void Wipe(QByteArray& aBytes)
{
    if (!aBytes.isEmpty())
        OPENSSL_cleanse(aBytes.data(), static_cast<size_t>(aBytes.size()));
    aBytes.clear();
}

struct FdCloser
{
    int Fd;
    ~FdCloser()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

enum class ReadResult { Ok, Missing, WrongSize, Failed };

// Reads the key file. A file readable by others is made owner-only; a file
// of another user is refused (someone else could know the key).
ReadResult ReadKeyFile(const QString& aFile, QByteArray& aKey, QString& aError)
{
    const QByteArray path = QFile::encodeName(aFile);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return ReadResult::Missing;
        aError = QStringLiteral("The protection key \"%1\" cannot be read: %2").arg(aFile, SystemError(errno));
        return ReadResult::Failed;
    }
    FdCloser closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        aError = QStringLiteral("The protection key \"%1\" is not a file.").arg(aFile);
        return ReadResult::Failed;
    }
    if (st.st_uid != ::geteuid())
    {
        aError = QStringLiteral("The protection key \"%1\" belongs to another user.").arg(aFile);
        return ReadResult::Failed;
    }
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    if (st.st_size != KeySize)
        return ReadResult::WrongSize;
    QByteArray key(KeySize, '\0');
    int got = 0;
    while (got < KeySize)
    {
        const ssize_t n = ::read(fd, key.data() + got, static_cast<size_t>(KeySize - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            Wipe(key);
            return ReadResult::WrongSize;
        }
        got += static_cast<int>(n);
    }
    aKey = key;
    Wipe(key);
    return ReadResult::Ok;
}

bool WriteAll(int aFd, const char* aData, int aSize)
{
    int done = 0;
    while (done < aSize)
    {
        const ssize_t n = ::write(aFd, aData + done, static_cast<size_t>(aSize - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<int>(n);
    }
    return true;
}

// Makes a new key file unless one appears meanwhile. The key is written to
// a private temporary file first and then linked into place, so another
// process never sees a half-written key and an existing key is never
// replaced.
void CreateKeyFile(const QString& aFolder, const QString& aFile)
{
    if (!QDir().mkpath(aFolder))
        throw EProtectError(QStringLiteral("The folder \"%1\" for the protection key cannot be created.").arg(aFolder));
    QByteArray key(KeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KeySize) != 1)
        throw EProtectError(QStringLiteral("No random key could be made for protecting passwords."));

    QByteArray tmpl = QFile::encodeName(aFolder + QStringLiteral("/.protect.key.XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
    {
        const int err = errno;
        Wipe(key);
        throw EProtectError(QStringLiteral("The protection key cannot be written in \"%1\": %2").arg(aFolder, SystemError(err)));
    }
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key.constData(), KeySize) && ::fsync(fd) == 0;
    const int writeErr = errno;
    ::close(fd);
    Wipe(key);
    if (!written)
    {
        ::unlink(tmpl.constData());
        throw EProtectError(QStringLiteral("The protection key cannot be written in \"%1\": %2").arg(aFolder, SystemError(writeErr)));
    }
    const QByteArray target = QFile::encodeName(aFile);
    int rc = ::link(tmpl.constData(), target.constData());
    int err = rc == 0 ? 0 : errno;
    if (rc != 0 && err != EEXIST)
    {
        // File systems without hard links: an exclusive rename is not
        // available, so take the name only while it is free.
        struct stat st{};
        if (::lstat(target.constData(), &st) != 0 && errno == ENOENT)
        {
            rc = ::rename(tmpl.constData(), target.constData());
            err = rc == 0 ? 0 : errno;
        }
        else
            err = EEXIST;
    }
    ::unlink(tmpl.constData());
    if (rc != 0 && err != EEXIST)
        throw EProtectError(QStringLiteral("The protection key \"%1\" cannot be made: %2").arg(aFile, SystemError(err)));
}

// The key, read (and with aCreate made) when needed. Empty with aError set
// when there is none.
QByteArray KeyLocked(KeyState& s, bool aCreate, QString& aError)
{
    const QString file = FileLocked(s);
    if (!s.Key.isEmpty() && s.CachedFile == file)
        return s.Key;
    Wipe(s.Key);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        QByteArray key;
        switch (ReadKeyFile(file, key, aError))
        {
        case ReadResult::Ok:
            s.Key = key;
            s.CachedFile = file;
            Wipe(key);
            return s.Key;
        case ReadResult::Failed:
            return QByteArray();
        case ReadResult::Missing:
            if (!aCreate)
            {
                aError = QStringLiteral("There is no protection key.");
                return QByteArray();
            }
            CreateKeyFile(FolderLocked(s), file);
            break;
        case ReadResult::WrongSize:
            if (!aCreate)
            {
                aError = QStringLiteral("The protection key \"%1\" is damaged.").arg(file);
                return QByteArray();
            }
            {
                // Values sealed under it cannot be opened any more; keep the
                // damaged file for inspection and start a new key.
                const QString damaged = file + QStringLiteral(".damaged");
                QFile::remove(damaged);
                if (!QFile::rename(file, damaged))
                {
                    aError = QStringLiteral("The damaged protection key \"%1\" cannot be replaced.").arg(file);
                    return QByteArray();
                }
            }
            break;
        }
    }
    aError = QStringLiteral("The protection key \"%1\" cannot be read.").arg(file);
    return QByteArray();
}

struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const QByteArray& Aad()
{
    static const QByteArray aad(ProtectedTextPrefix);
    return aad;
}

const unsigned char* U(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
unsigned char* U(char* p) { return reinterpret_cast<unsigned char*>(p); }

}  // namespace

void SetProtectKeyFolder(const QString& aFolder)
{
    KeyState& s = State();
    std::lock_guard<std::mutex> g(s.Lock);
    s.FolderOverride = aFolder;
    Wipe(s.Key);
    s.CachedFile.clear();
}

QString ProtectKeyFolder()
{
    KeyState& s = State();
    std::lock_guard<std::mutex> g(s.Lock);
    return FolderLocked(s);
}

QString ProtectKeyFileName()
{
    KeyState& s = State();
    std::lock_guard<std::mutex> g(s.Lock);
    return FileLocked(s);
}

bool IsProtectedText(const QString& aText)
{
    return aText.startsWith(QLatin1String(ProtectedTextPrefix));
}

QString ProtectText(const QString& aText)
{
    QByteArray key;
    {
        KeyState& s = State();
        std::lock_guard<std::mutex> g(s.Lock);
        QString error;
        key = KeyLocked(s, true, error);
        if (key.isEmpty())
            throw EProtectError(error);
    }
    QByteArray plain = aText.toUtf8();
    QByteArray out(NonceSize + plain.size() + TagSize, '\0');
    if (RAND_bytes(U(out.data()), NonceSize) != 1)
    {
        Wipe(key);
        Wipe(plain);
        throw EProtectError(QStringLiteral("No random nonce could be made for protecting a password."));
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, U(key.constData()), U(out.constData())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, U(Aad().constData()), static_cast<int>(Aad().size())) == 1;
    if (ok && !plain.isEmpty())
    {
        ok = EVP_EncryptUpdate(ctx.get(), U(out.data()) + NonceSize, &len, U(plain.constData()),
                               static_cast<int>(plain.size())) == 1;
        total = len;
    }
    if (ok)
    {
        ok = EVP_EncryptFinal_ex(ctx.get(), U(out.data()) + NonceSize + total, &len) == 1;
        total += len;
    }
    ok = ok && total == plain.size() &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, U(out.data()) + NonceSize + total) == 1;
    Wipe(key);
    Wipe(plain);
    if (!ok)
        throw EProtectError(QStringLiteral("A password could not be protected."));
    return QLatin1String(ProtectedTextPrefix) + QString::fromLatin1(out.toBase64());
}

QString UnprotectText(const QString& aSealed, bool& aOk)
{
    aOk = false;
    if (!IsProtectedText(aSealed))
        return QString();
    const QString body = aSealed.mid(static_cast<int>(std::strlen(ProtectedTextPrefix)));
    for (QChar c : body)
        if (c.unicode() > 0x7E)
            return QString();
    const auto decoded = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const QByteArray& data = decoded.decoded;
    if (data.size() < NonceSize + TagSize)
        return QString();

    QByteArray key;
    {
        KeyState& s = State();
        std::lock_guard<std::mutex> g(s.Lock);
        QString error;
        try
        {
            key = KeyLocked(s, false, error);
        }
        catch (const Exception&)
        {
            key.clear();
        }
        if (key.isEmpty())
            return QString();
    }
    const int cipherLen = static_cast<int>(data.size()) - NonceSize - TagSize;
    QByteArray plain(cipherLen, '\0');
    QByteArray tag = data.right(TagSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, U(key.constData()), U(data.constData())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, U(Aad().constData()), static_cast<int>(Aad().size())) == 1;
    if (ok && cipherLen > 0)
    {
        ok = EVP_DecryptUpdate(ctx.get(), U(plain.data()), &len, U(data.constData()) + NonceSize, cipherLen) == 1;
        total = len;
    }
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1;
    // The final step checks the tag: any change to nonce, text or tag fails.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), U(plain.data()) + total, &len) == 1;
    Wipe(key);
    if (!ok)
    {
        Wipe(plain);
        return QString();
    }
    QString result = QString::fromUtf8(plain.constData(), total + len);
    Wipe(plain);
    aOk = true;
    return result;
}
