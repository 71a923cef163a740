#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// What the desk is told after running an automatic draw by hand: the draw's result at
// once, and whether its notice went once the sender knows (the send runs in the
// background, so the desk is not kept waiting for the mail server).
class TResultadoSorteio : public QObject {
    Q_OBJECT
public:
    TResultadoSorteio();
    // Runs pRealizar; when it ran an automatic draw, tells its result and follows its notice.
    void Acompanhar(const std::function<void()>& pRealizar);

private:
    struct TDesfecho {
        bool enviado;
        QString erro;
    };
    void Concluido(int pSorteio, bool pEnviado, const QString& pErro);
    void Mostrar(int pSorteio, const TDesfecho& pDesfecho);

    int fAguardando = 0;
    bool fInformando = false;
    std::optional<TDesfecho> fDesfecho;
};
