#pragma once

#include <QString>
#include <exception>

class EBancoDados;

// What went wrong with the database, told in the desk's words with the server's own reason
// after it. The cause comes from the error's codes and the system's error number (which a
// server sends as text), never from the program's internal names: the file named is the
// one the desk configured.
class TCausaBD {
public:
    enum class TCausa {
        ArquivoNaoEncontrado,
        ArquivoEmUso,
        SemPermissao,
        ServidorNaoResponde,
        UsuarioNaoDefinido,
        DiscoCheio,
        ConexaoPerdida,
        TempoEsgotado,
        Outra
    };
    // The database as the desk knows it: the server (empty for this computer) and the file.
    struct TBanco {
        QString servidor;
        QString arquivo;
    };

    static TCausa Classificar(const EBancoDados& pErro);
    static QString Texto(TCausa pCausa, const TBanco& pBanco);
    // Texto, then a line with the server's reason.
    static QString Mensagem(const EBancoDados& pErro, const TBanco& pBanco);
    // Any error as the desk is told it: a database error by Mensagem, with the database the
    // program's data module is configured for; any other error in its own words.
    static QString Explicar(const std::exception& pErro);
};
