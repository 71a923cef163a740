#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <utility>

// Decoded pictures of one kind (prize pictures, guests' photos) by their record's code, so
// that a picture shown at every refresh is decoded only once. Each picture carries a change
// mark read along with the row (the record version and the picture's length): a different
// mark means the picture changed and is decoded again. Decoding runs on worker threads, so
// a large picture never freezes the screen; Pronta is emitted on the cache's own thread
// when a picture is ready. A picture that can't be decoded stays known as such: it is not
// tried again until it changes.
class TCacheImagens : public QObject {
    Q_OBJECT
public:
    // A picture larger than this on either side is kept scaled down: the display never
    // shows it larger, and a camera's full-size photo would hold tens of megabytes.
    static constexpr int kLadoMaximo = 640;
    // The version of the row the picture was read from and the picture's length in bytes.
    using TMarca = std::pair<qint64, qint64>;

    explicit TCacheImagens(QObject* pPai = nullptr);
    ~TCacheImagens() override;

    // True when the picture of pCodigo with this mark is ready, being decoded or known to be
    // undecodable: nothing needs to be read from the database.
    bool Conhece(int pCodigo, const TMarca& pMarca) const;
    // Starts decoding pBytes as the picture of pCodigo with this mark.
    void Decodificar(int pCodigo, const TMarca& pMarca, const QByteArray& pBytes);
    // The decoded picture; null while it is being decoded, when it could not be decoded or
    // when the code is unknown.
    QImage Imagem(int pCodigo) const;
    // Forgets every picture but these, so that the cache holds only what is on the screen.
    void Manter(const QSet<int>& pCodigos);

    bool Ocupado() const;
    // Decodings started since the cache was made.
    int Decodificacoes() const { return fDecodificacoes; }

    // The picture in the bytes, JPEG, PNG or bitmap, scaled down to kLadoMaximo; null when
    // the bytes are none of them.
    static QImage Ler(const QByteArray& pBytes);

signals:
    void Pronta(int pCodigo);

private:
    struct TEntrada {
        TMarca marca;
        quint64 pedido = 0;
        bool pendente = true;
        QImage imagem;
    };
    void Receber(int pCodigo, quint64 pPedido, const QImage& pImagem);

    QHash<int, TEntrada> fEntradas;
    quint64 fUltimoPedido = 0;
    int fDecodificacoes = 0;
    QThreadPool fTrabalhadores;
};
