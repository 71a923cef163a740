#include "access/TSenhaSupervisor.h"

#include "util/TRelogio.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace {
// Changing these bytes changes every supervisor password: support's generator must use
// the same key.
constexpr unsigned char kChave[] = {
    0x18, 0xb8, 0x5b, 0xfd, 0x2d, 0x83, 0xa6, 0xee, 0xcf, 0x59, 0x73, 0x28, 0x0d, 0x54, 0x15, 0xef,
    0x91, 0x60, 0xb3, 0x27, 0x35, 0x0d, 0xdc, 0xed, 0x91, 0x98, 0xd5, 0xcd, 0x31, 0xcd, 0x54, 0xe3};
constexpr int kTamanho = 6;
} // namespace

QString TSenhaSupervisor::Calcular(const QDateTime& pMomento) {
    // Formatted by hand rather than with QDateTime::toString so that neither the locale nor
    // the calendar can change the message.
    const QDate dia = pMomento.date();
    const QByteArray mensagem = QStringLiteral("%1%2%3")
                                    .arg(dia.day(), 2, 10, QLatin1Char('0'))
                                    .arg(dia.month(), 2, 10, QLatin1Char('0'))
                                    .arg(pMomento.time().hour(), 2, 10, QLatin1Char('0'))
                                    .toLatin1();
    const QByteArray chave(reinterpret_cast<const char*>(kChave), sizeof kChave);
    const QByteArray mac =
        QMessageAuthenticationCode::hash(mensagem, chave, QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.toHex().left(kTamanho)).toUpper();
}

QString TSenhaSupervisor::Atual() { return Calcular(TRelogio::Agora()); }
