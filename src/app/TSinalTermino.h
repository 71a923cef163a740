#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <initializer_list>
#include <memory>

// Turns SIGTERM (and the other signals named) into a Qt signal delivered by the event
// loop: the handler only writes the signal's number to a pipe, and the notifier on the
// other end emits Terminar. Work that runs on the event loop's thread is therefore never
// cut in the middle: the program learns of the signal when it is back in the loop.
//
// Libraries may install their own handlers after this one (the Firebird client does when
// it attaches); Instalar again afterwards puts this one back. One instance at a time;
// the previous handlers come back when it is destroyed.
class TSinalTermino : public QObject {
    Q_OBJECT
public:
    explicit TSinalTermino(std::initializer_list<int> pSinais = {SIGTERM, SIGINT}, QObject* pPai = nullptr);
    ~TSinalTermino() override;
    void Instalar();
    // The last signal received, 0 before any.
    int Recebido() const { return fRecebido; }

signals:
    void Terminar(int pSinal);

private:
    void Ler();

    QList<int> fSinais;
    QList<struct sigaction> fAnteriores;
    std::unique_ptr<QSocketNotifier> fNotificador;
    int fRecebido = 0;
};
