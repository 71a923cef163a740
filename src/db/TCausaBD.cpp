/*
 * Sorts a database error into a cause the desk can act on and words it in Portuguese, naming the
 * configured server and file. Classificar tests the error in a fixed order and returns the first
 * cause that matches. Texto renders a cause, Mensagem adds the server's own text to it, and
 * Explicar takes any exception.
 */
#include "db/TCausaBD.h"

#include "db/EBancoDados.h"
#include "db/TConexao.h"
#include "db/TDm.h"

#include <cerrno>
#include <ibase.h>
#include <initializer_list>

namespace {
using TCausa = TCausaBD::TCausa;

// A remote server sends the failed system call's error as its text (strerror), a local
// engine as the number: both are looked for.
struct TErroSistema {
    std::initializer_list<int> numeros;
    std::initializer_list<const char*> textos;
    TCausa causa;
};

// Each row pairs errno values with the strerror texts a remote server sends for them. Rows are
// tried in order, and within a row the numbers are tried before the texts.
const TErroSistema kErrosSistema[] = {
    {{ENOENT, ENOTDIR}, {"No such file or directory", "Not a directory"}, TCausa::ArquivoNaoEncontrado},
    {{EACCES, EPERM, EROFS}, {"Permission denied", "Operation not permitted", "Read-only file system"},
     TCausa::SemPermissao},
    {{ENOSPC, EDQUOT}, {"No space left on device", "Disk quota exceeded"}, TCausa::DiscoCheio},
    {{EBUSY, EAGAIN, ETXTBSY}, {"Device or resource busy", "Resource temporarily unavailable", "Text file busy"},
     TCausa::ArquivoEmUso},
};

// True when the error carries any of the codes; an empty list gives false.
bool AlgumCodigo(const EBancoDados& pErro, std::initializer_list<long> pCodigos) {
    for (long c : pCodigos)
        if (pErro.Contem(c))
            return true;
    return false;
}

QString NomeServidor(const QString& pServidor) {
    const QString s = pServidor.trimmed();
    // An empty or blank server means the local engine, which the text names as this computer.
    return s.isEmpty() ? QStringLiteral("deste computador") : s;
}
} // namespace

TCausaBD::TCausa TCausaBD::Classificar(const EBancoDados& pErro) {
    // The time-out is checked first, so a cancelled call is reported as such even when other codes
    // come with it.
    if (pErro.TempoEsgotado())
        return TCausa::TempoEsgotado;
    // isc_login wins over any system error the same failure carries.
    if (pErro.Contem(isc_login))
        return TCausa::UsuarioNaoDefinido;
    for (const TErroSistema& e : kErrosSistema) {
        for (int n : e.numeros)
            if (pErro.ErroSistema() == n)
                return e.causa;
        for (const char* t : e.textos)
            if (pErro.Mensagem().contains(QLatin1String(t), Qt::CaseInsensitive))
                return e.causa;
    }
    // The engine of another program holds the file: the server can't take its lock.
    if (AlgumCodigo(pErro, {isc_lock_timeout, isc_lock_conflict}) && pErro.Contem(isc_io_error))
        return TCausa::ArquivoEmUso;
    // A server that takes the connection and never answers it is "rejected" by the client
    // once the connect time-out passes.
    if (AlgumCodigo(pErro, {isc_net_connect_err, isc_net_lookup_err, isc_net_connect_listen_err,
                            isc_net_event_connect_timeout, isc_unavailable, isc_connect_reject}))
        return TCausa::ServidorNaoResponde;
    // This is tested only after the network codes, so an attach that fails outright is reported as
    // a server that does not answer.
    if (TConexao::ConexaoPerdida(pErro))
        return TCausa::ConexaoPerdida;
    return TCausa::Outra;
}

QString TCausaBD::Texto(TCausa pCausa, const TBanco& pBanco) {
    const QString servidor = NomeServidor(pBanco.servidor);
    switch (pCausa) {
    case TCausa::ArquivoNaoEncontrado:
        return QStringLiteral("O arquivo do banco de dados %1 não foi encontrado no servidor %2.").arg(pBanco.arquivo, servidor);
    case TCausa::ArquivoEmUso:
        return QStringLiteral("O arquivo do banco de dados %1 está em uso por outro programa.").arg(pBanco.arquivo);
    case TCausa::SemPermissao:
        return QStringLiteral("Sem permissão para abrir o arquivo do banco de dados %1 no servidor %2.")
            .arg(pBanco.arquivo, servidor);
    case TCausa::ServidorNaoResponde:
        return QStringLiteral("O servidor de banco de dados %1 não está respondendo.").arg(servidor);
    case TCausa::UsuarioNaoDefinido:
        return QStringLiteral("O usuário do banco de dados não está cadastrado no servidor %1.").arg(servidor);
    case TCausa::DiscoCheio:
        return QStringLiteral("O disco do servidor de banco de dados %1 está cheio.").arg(servidor);
    case TCausa::ConexaoPerdida:
        return QStringLiteral("A conexão com o servidor de banco de dados %1 foi perdida.").arg(servidor);
    case TCausa::TempoEsgotado:
        return QStringLiteral("O servidor de banco de dados %1 não respondeu a tempo.").arg(servidor);
    case TCausa::Outra: break;
    }
    // Outra falls through to the generic sentence, which names only the file.
    return QStringLiteral("Erro no banco de dados %1.").arg(pBanco.arquivo);
}

QString TCausaBD::Mensagem(const EBancoDados& pErro, const TBanco& pBanco) {
    // For example, an ENOENT error gives the not-found sentence, a newline, "Motivo: " and then
    // the engine's message.
    return Texto(Classificar(pErro), pBanco) + QStringLiteral("\nMotivo: ") + pErro.Mensagem();
}

QString TCausaBD::Explicar(const std::exception& pErro) {
    const auto* bd = dynamic_cast<const EBancoDados*>(&pErro);
    if (!bd)
        return QString::fromUtf8(pErro.what());
    const TDm* dm = TDm::Instancia();
    // Without a data module there is no configured database to name, so only the engine's message
    // is given.
    return dm ? Mensagem(*bd, dm->BancoConfigurado()) : bd->Mensagem();
}
