/*
 * Carries window messages between processes over local sockets. A server publishes itself as a
 * socket file in a shared folder; EnumWindows lists the files that accept a connection, and
 * SendMessage connects to one, writes a framed request and waits for a framed answer. Requests and
 * answers both consist of a 4-byte length and a QDataStream body, and TakeFrame cuts them out of
 * the received bytes on either side. The server's sockets live on a thread of their own, where the
 * handler is also called.
 */
#include "QtWindowMessages.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <atomic>

namespace {

constexpr quint32 kMagic = 0x4F524D31;  // "ORM1"

// The field order and widths must match what Accept reads. The fixed fields take 4 + 4 + 8 + 8 + 4
// = 28 bytes, so a request without atoms is 32 bytes with its length; each atom adds 2 bytes, a
// 4-byte name length and the name.
QByteArray EncodeRequest(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << kMagic << quint32(Msg) << quint64(WParam) << qint64(LParam);
    const auto atoms = GlobalAtomTable();
    out << quint32(atoms.size());
    for (const auto& [atom, name] : atoms)
        out << quint16(atom) << QByteArray(name.data(), static_cast<qsizetype>(name.size()));
    QByteArray framed;
    QDataStream frame(&framed, QIODevice::WriteOnly);
    frame << quint32(body.size());
    framed.append(body);
    return framed;
}

// A whole frame from the front of Buffer, removed from it; false while incomplete.
bool TakeFrame(QByteArray& Buffer, QByteArray& Body)
{
    if (Buffer.size() < 4)
        return false;
    QDataStream in(Buffer);
    quint32 size = 0;
    in >> size;
    // The limit is 1048576 bytes, which also keeps 4 + size below from overflowing. The caller
    // sees the same false as for an incomplete frame.
    if (size > (1u << 20)) {
        Buffer.clear();  // not one of our messages
        return false;
    }
    // With a size of 28, nothing is taken until 32 bytes have arrived. Bytes after the frame stay
    // in Buffer.
    if (static_cast<quint32>(Buffer.size()) < 4 + size)
        return false;
    Body = Buffer.mid(4, size);
    Buffer.remove(0, 4 + static_cast<qsizetype>(size));
    return true;
}

// Tells apart several servers of the same class within one process.
std::atomic<int> gServerCounter{0};

}  // namespace

std::string QtWindowMessages::Folder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the temporary folder serves; both sides call Folder, so they arrive
    // at the same place.
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/orvane-windows");
    QDir().mkpath(folder);
    return QFile::encodeName(folder).toStdString();
}

std::string QtWindowMessages::StartLockFileName()
{
    // Not inside the folder: enumerating removes whatever there does not answer.
    return Folder() + ".lock";
}

std::vector<TWindowRef> QtWindowMessages::EnumWindows()
{
    std::vector<TWindowRef> windows;
    const QDir dir(QFile::decodeName(QByteArray::fromStdString(Folder())));
    // Sockets are neither regular files nor folders, so QDir lists them only with the System flag.
    // Sorting by time puts the newest first.
    const QFileInfoList entries = dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        QLocalSocket probe;
        probe.connectToServer(path);
        // The wait applies to each entry, so several silent sockets add up to half a second
        // apiece.
        if (!probe.waitForConnected(500)) {
            // A window that went away without unpublishing itself.
            QLocalServer::removeServer(path);
            continue;
        }
        probe.disconnectFromServer();
        const QString name = entry.fileName();
        // The class is the part before the first dot: "TMain.1234.0" gives "TMain".
        windows.push_back({name.section(QLatin1Char('.'), 0, 0).toStdString(), QFile::encodeName(path).toStdString()});
    }
    return windows;
}

bool QtWindowMessages::SendMessage(const TWindowRef& Window, uint32_t Msg, uintptr_t WParam, intptr_t LParam,
                                   intptr_t& Result, int TimeoutMs)
{
    // One clock covers all steps, so TimeoutMs bounds the whole exchange: with 1000 given and 300
    // spent connecting, 700 remain for writing and reading.
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(Window.Address)));
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    socket.write(EncodeRequest(Msg, WParam, LParam));
    // At least 1, because Qt takes -1 as waiting without limit.
    if (!socket.waitForBytesWritten(std::max(1, TimeoutMs - static_cast<int>(clock.elapsed()))))
        return false;
    QByteArray buffer, body;
    while (!TakeFrame(buffer, body)) {
        const int left = TimeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left))
            return false;
        buffer.append(socket.readAll());
    }
    QDataStream in(body);
    qint64 result = 0;
    in >> result;
    Result = static_cast<intptr_t>(result);
    // A body shorter than the 8 bytes of the answer fails here. An answer of 0 counts as success,
    // also when the handler threw.
    return in.status() == QDataStream::Ok;
}

TWindowMessageServer::TWindowMessageServer(const std::string& ClassName, THandler Handler)
    : FHandler(std::move(Handler)), FThread(std::make_unique<QThread>())
{
    // The name is class, process id and counter, as in "TMain.1234.0"; EnumWindows reads the class
    // back from it.
    const QString path = QFile::decodeName(QByteArray::fromStdString(QtWindowMessages::Folder())) + QLatin1Char('/') +
                         QString::fromStdString(ClassName) + QLatin1Char('.') +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.') +
                         QString::number(gServerCounter++);
    FContext = new QObject;
    // Functions invoked on FContext run on the thread it belongs to, which is how the server is
    // made and deleted there.
    FContext->moveToThread(FThread.get());
    FThread->start();
    // The server is made on its thread, and is listening when the constructor returns.
    QMetaObject::invokeMethod(
        FContext,
        [this, path] {
            FServer = new QLocalServer;
            // A socket file left behind under the same name would make listen fail.
            QLocalServer::removeServer(path);
            // The access option takes effect in listen, so it has to be set before.
            FServer->setSocketOptions(QLocalServer::UserAccessOption);
            // A failure does not throw; callers learn of it through Listening.
            FListening = FServer->listen(path);
            FAddress = QFile::encodeName(FServer->fullServerName()).toStdString();
            QObject::connect(FServer, &QLocalServer::newConnection, FServer, [this] { Accept(); });
        },
        Qt::BlockingQueuedConnection);
}

TWindowMessageServer::~TWindowMessageServer()
{
    // The connections are children of the server and go with it, on its thread.
    QMetaObject::invokeMethod(
        FContext,
        [this] {
            // The server goes while its event loop still runs, and only then is the thread
            // stopped. The destructor must not run on that thread, for example from the handler:
            // the blocking call would wait for itself.
            delete FServer;
            FServer = nullptr;
        },
        Qt::BlockingQueuedConnection);
    FThread->quit();
    FThread->wait();
    delete FContext;  // its thread has ended
}

void TWindowMessageServer::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        // A request may arrive in pieces, so each connection collects its own bytes; the lambda's
        // copy keeps the buffer alive as long as the connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            QByteArray body;
            if (!TakeFrame(*buffer, body))
                return;
            QDataStream in(body);
            quint32 magic = 0, msg = 0, count = 0;
            quint64 wparam = 0;
            qint64 lparam = 0;
            in >> magic >> msg >> wparam >> lparam >> count;
            // A request that fails these checks gets no answer, only a disconnect, and the
            // sender's SendMessage returns false.
            if (in.status() != QDataStream::Ok || magic != kMagic || count > 4096) {
                socket->disconnectFromServer();
                return;
            }
            std::vector<std::pair<TAtom, std::string>> atoms;
            for (quint32 i = 0; i < count; ++i) {
                quint16 atom = 0;
                QByteArray name;
                in >> atom >> name;
                atoms.emplace_back(atom, name.toStdString());
            }
            intptr_t result = 0;
            try {
                // Lives only for the handler call and is gone before the answer is written.
                TForeignAtoms foreign(std::move(atoms));
                result = FHandler(msg, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam));
            } catch (...) {
                // Nothing leaves the server's thread: the sender gets the answer 0.
            }
            QByteArray reply;
            QDataStream out(&reply, QIODevice::WriteOnly);
            out << qint64(result);
            QByteArray framed;
            QDataStream frame(&framed, QIODevice::WriteOnly);
            // The answer is framed like a request: a length of 8, then the 8-byte result, 12 bytes
            // in all.
            frame << quint32(reply.size());
            framed.append(reply);
            socket->write(framed);
            socket->flush();
        });
    }
}
