/*
 * Creates a Firebird demo database and fills it in one transaction. Criar builds the schema
 * through TEsquema, then a TBancoDemo bound to one TQuery runs one filling step per group of
 * tables, each a series of Inserir calls that bind values to :pN parameters. Later steps use codes
 * written by earlier ones: cities by the hotel and guests, guests and rooms by stays, coupons and
 * prizes by draws. fCupons carries the coupon count from the past stays to the generators. All
 * dates count from kHoje, so the data moves with the day it is built; after commit, a second
 * attachment turns forced writes on.
 */
#include "TBancoDemo.h"

#include "TImagensDemo.h"
#include "db/TConexao.h"
#include "db/TCredenciais.h"
#include "db/TEsquema.h"
#include "db/TFirebird.h"
#include "db/TQuery.h"
#include "db/TStatusBD.h"
#include "db/TTransacao.h"

#include <QColor>
#include <QDate>
#include <QFile>

namespace {
// Read once at static initialisation. Every date and time below is counted from it, so a database
// built on another day carries the same relative history of stays, coupons and draws, shifted to
// that day.
const QDate kHoje = QDate::currentDate();

// Formats a date and time as text for timestamp columns. For example, a check-in day with
// QTime(14, 0) becomes that day's yyyy-MM-dd followed by 14:00:00.
QString Momento(const QDate& pData, const QTime& pHora) {
    return QDateTime(pData, pHora).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One guest's registration, where an empty string marks an absent field. EstadiasPassadasComCupons
// reads guests as kHospedes[codigo - 1], so entries must stay in codigo order from 1 to 18 with no
// gaps.
struct Hospede {
    int codigo;
    const char* nome;
    int cidade;
    const char* endereco;
    const char* fone;
    const char* celular;
    const char* email;
    const char* documento;
};

// Some guests lack a phone, an e-mail, an address or a document, as real registrations do.
const Hospede kHospedes[] = {
    {1, "MARIA APARECIDA DOS SANTOS", 1, "Av. Ipiranga, 1200 - ap. 301", "5132214455", "51998765432", "maria.santos@email.com.br", "52998224725"},
    {2, "JOÃO D'ÁVILA NETO", 2, "Rua Coberta, 45", "5432861122", "", "joao.davila@email.com", "11144477735"},
    {3, "ANA CAROLINA CONCEIÇÃO", 4, "Rua Augusta, 1500", "", "11987651234", "", "39053344705"},
    {4, "PEDRO HENRIQUE O'CONNOR", 3, "", "4833334444", "", "pedro.oconnor@email.com", ""},
    {5, "LUCÍA FERNÁNDEZ", 5, "Bulevar Artigas 1234", "", "", "lucia.fernandez@correo.uy", "4.123.456-7"},
    {6, "MATEO GONZÁLEZ", 6, "Av. Corrientes 3456", "", "1155667788", "", "30123456"},
    {7, "JOSÉ CARLOS PEREIRA", 1, "Rua dos Andradas, 800", "5130301010", "51991112233", "", "71428793860"},
    {8, "FRANCISCA DE ASSIS MÜLLER", 2, "", "", "", "", ""},
    {9, "DISTRIBUIDORA SERRANA LTDA", 2, "Rua Garibaldi, 10", "5432860000", "", "compras@serrana.com.br", "11222333000181"},
    {10, "BEATRIZ ANTÔNIA GUIMARÃES", 4, "Alameda Santos, 77", "1132323232", "11944443333", "beatriz.g@email.com.br", "86288366757"},
    {11, "RAFAEL SOUZA LIMA", 3, "Rua Bocaiúva, 2000", "", "48999990000", "rafael.lima@email.com", "46171953076"},
    {12, "CLÁUDIA REGINA D'ALMEIDA", 1, "Rua Padre Chagas, 300", "5133330000", "", "", "04470637073"},
    {13, "SEBASTIÁN RODRÍGUEZ", 5, "", "", "", "sebastian.r@correo.uy", "3.987.654-2"},
    {14, "THIAGO ÉVORA", 2, "Rua Torta, 12", "", "54999887766", "thiago.evora@email.com", "35079393007"},
    {15, "HELENA MARIA KRÜGER", 1, "Av. Nilo Peçanha, 2900", "5133221100", "51988776655", "helena.kruger@email.com.br", "28123437027"},
    {16, "ENZO GABRIEL KRÜGER", 1, "Av. Nilo Peçanha, 2900", "", "", "", ""},
    {17, "VALENTINA ROCHA", 4, "", "", "11955554444", "", "53187745008"},
    {18, "GUSTAVO ÍCARO MENDES", 3, "Servidão dos Açores, 5", "4832320000", "", "gustavo.mendes@email.com", ""},
};
// The schema is made with forced writes off, which is fast; a desk's database turns them on,
// or a power cut could lose a committed draw. Attaching as the owner with the flag set
// writes it into the database header.
void LigarEscritaForcada(const QString& pArquivo) {
    using namespace Firebird;
    // One status object is shared by the builder, the attach and the detach below.
    TStatusBD st;
    IXpbBuilder* dpb = TFirebird::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, TCredenciais::UsuarioAplicacao().toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_force_write, 1);
    // getBuffer points into the builder's own storage, so the parameter block is copied out before
    // dispose releases the builder.
    const QByteArray bytes(reinterpret_cast<const char*>(dpb->getBuffer(&st)), dpb->getBufferLength(&st));
    dpb->dispose();
    // This attachment exists only to carry the flag and is detached at once through
    // TStatusBD::Encerrar.
    IAttachment* anexo = TFirebird::Provider()->attachDatabase(
        &st, QFile::encodeName(pArquivo).constData(), bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()));
    TStatusBD::Encerrar(anexo, &IAttachment::detach<TStatusBD>);
}
} // namespace

void TBancoDemo::Criar(const QString& pArquivo, const QString& pCharSet) {
    TConexao conexao;
    conexao.SetDatabaseName(pArquivo);
    // The connection's character set stays WIN1252 whichever character set pCharSet gives the
    // columns.
    conexao.Params() << QStringLiteral("user_name=") + TCredenciais::UsuarioAplicacao()
                     << QStringLiteral("password=") + TCredenciais::SenhaAplicacao()
                     << QStringLiteral("lc_ctype=WIN1252");
    TEsquema::CriarBanco(conexao, pCharSet);
    // All inserts share this one transaction and query, and the only commit comes after the last
    // step.
    TTransacao transacao(&conexao);
    TQuery query(&conexao, &transacao);
    TBancoDemo demo(query);
    // Call order matters because each step inserts codes that later steps use. Lugares comes
    // before the hotel and the guests that name a city. Usuarios, which makes rooms and users, and
    // Hospedes come before the stays. The past stays come before Sorteios picks winning coupons.
    // Geradores runs last because it reads fCupons.
    demo.Lugares();
    demo.HotelEConfiguracao();
    demo.Usuarios();
    demo.Hospedes();
    demo.EstadiasAtuais();
    demo.EstadiasPassadasComCupons();
    demo.Premios();
    demo.Sorteios();
    demo.Geradores();
    transacao.Commit();
    // The connection is closed before LigarEscritaForcada opens its own attachment to the same
    // file.
    conexao.Close();
    LigarEscritaForcada(pArquivo);
    // The users of the program's group may write it; anyone else could rewrite the winners.
    QFile::setPermissions(pArquivo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

// Builds one parameterised INSERT. Value i is bound to parameter pi and its placeholder :pi joins
// the VALUES list, so three values give VALUES (:p0, :p1, :p2). pColunas must name the columns in
// the same order and number as pValores. Table and column names go into the text as given.
void TBancoDemo::Inserir(const QString& pTabela, const QString& pColunas, const QVariantList& pValores) {
    QStringList marcas;
    for (int i = 0; i < pValores.size(); ++i) {
        marcas << QStringLiteral(":p%1").arg(i);
        fQuery.ParamByName(QStringLiteral("p%1").arg(i)) = pValores[i];
    }
    fQuery.SQL() = QStringList{QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(pTabela, pColunas, marcas.join(", "))};
    fQuery.ExecSQL();
}

// Countries first, then states, then cities that point at both. The two cities abroad get an empty
// QVariant for uf_codigo, since none of the listed states is theirs.
void TBancoDemo::Lugares() {
    const QList<QPair<int, QString>> paises = {{1, "Brasil"}, {2, "Uruguai"}, {3, "Argentina"}};
    for (const auto& [codigo, nome] : paises)
        Inserir("pais", "pai_codigo, pai_descri", {codigo, nome});
    const QList<QPair<QString, QString>> estados = {
        {"RS", "Rio Grande do Sul"}, {"SC", "Santa Catarina"}, {"SP", "São Paulo"}, {"PR", "Paraná"}};
    for (const auto& [codigo, nome] : estados)
        Inserir("uf", "uf_codigo, uf_descricao", {codigo, nome});
    struct Cidade { int codigo; QString nome; QVariant uf; int pais; };
    const QList<Cidade> cidades = {{1, "Porto Alegre", "RS", 1}, {2, "Gramado", "RS", 1},
                                   {3, "Florianópolis", "SC", 1}, {4, "São Paulo", "SP", 1},
                                   {5, "Montevidéu", QVariant(), 2}, {6, "Buenos Aires", QVariant(), 3}};
    for (const Cidade& c : cidades)
        Inserir("cidade", "cid_codigo, cid_descri, uf_codigo, pai_codigo", {c.codigo, c.nome, c.uf, c.pais});
}

// The hotel points at city 2, inserted by Lugares. Each of cfg, configuracaovalor and cfgsorteio
// gets a single row of settings.
void TBancoDemo::HotelEConfiguracao() {
    Inserir("hotel", "hot_codigo, hot_nome, hot_fone1, hot_emailconf, cid_codigo",
            {1, "Hotel Pôr do Sol da Serra", "5432861234", "reservas@hotelpordosol.com.br", 2});
    Inserir("cfg", "cfg_codigo, cfg_smtp, cfg_smtplg, cfg_smtppw, cfg_portasmtp, cfg_smtpssl, cfg_emailconfrec, cfg_emailremetente",
            {1, "smtp.hotelpordosol.com.br", "sorteio@hotelpordosol.com.br", "troque-esta-senha", 587, 1, 0,
             "sorteio@hotelpordosol.com.br"});
    Inserir("configuracaovalor", "con_nome, con_valor", {"LIMITE_PERIODO_CORTESIA", "12:00:00"});
    Inserir("cfgsorteio",
            "cst_codigo, cst_instrucao, cst_slogan, cst_nomepromocao, cst_tmpatuasorteio, cst_nomeResponsavel, "
            "cst_emailResponsavel, cst_servidor, cst_ocultarcamposvazios, cst_textocupom, cst_exibirdadoscontacupom, "
            "cst_impapenaspricupom, cst_gerarcupomacompanhante",
            {1, "Cada noite hospedada vale um cupom. Guarde seus cupons e acompanhe os sorteios nesta tela!",
             "Sua estadia vale prêmios!", "Noites Premiadas", 600000, "Gerência", "gerencia@hotelpordosol.com.br",
             "", 0, "BOA SORTE! CONFIRA O RESULTADO NA RECEPÇÃO.", 1, 0, 1});
}

void TBancoDemo::Usuarios() {
    // The supervisor (code 0) logs in with the day password; the others with these.
    struct Usuario { int codigo; QString nome; QString senha; int perfil; };
    const QList<Usuario> usuarios = {{0, "SUPERVISOR", "", 1}, {1, "ANA PAULA", "1234", 2},
                                     {2, "JOÃO CARLOS", "RECEPCAO", 2}, {3, "MÁRCIA", "SOL2024", 3}};
    for (const Usuario& u : usuarios)
        Inserir("usuario", "usu_codigo, usu_nome, usu_senha, pfl_codigo, usu_desavi, usu_desapz",
                {u.codigo, u.nome, u.senha, u.perfil, 0, 0});
    // Room codes 1 to 20 get numbers in floors of ten: i = 1 gives 101, i = 10 gives 110, i = 11
    // gives 201 and i = 20 gives 210.
    for (int i = 1; i <= 20; ++i)
        Inserir("apto", "apt_codigo, apt_numero", {i, QString::number(100 * ((i - 1) / 10 + 1) + (i - 1) % 10 + 1)});
}

// Colours are picked by codigo % 6, so guest 7 gets cores[1]. Guests whose codigo is a multiple of
// 3 (3, 6, ..., 18) get no fotopes row, which leaves six of the eighteen without a photo.
void TBancoDemo::Hospedes() {
    const QList<QColor> cores = {QColor(0x1f77b4), QColor(0xd62728), QColor(0x2ca02c), QColor(0x9467bd),
                                 QColor(0xff7f0e), QColor(0x8c564b)};
    for (const Hospede& h : kHospedes) {
        // Absent fields are passed as an empty QVariant rather than as empty text.
        const auto vazio = [](const char* s) { return *s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        Inserir("pessoa", "pes_codigo, cid_codigo, pes_nome, pes_endere, pes_fonere, pes_fonece, pes_email, pes_cnpjf",
                {h.codigo, h.cidade, QString::fromUtf8(h.nome), vazio(h.endereco), vazio(h.fone), vazio(h.celular),
                 vazio(h.email), vazio(h.documento)});
        if (h.codigo % 3 != 0)
            Inserir("fotopes", "pes_codigo, fps_foto",
                    {h.codigo, TImagensDemo::Retrato(QString::fromUtf8(h.nome), cores[h.codigo % cores.size()])});
    }
}

void TBancoDemo::EstadiasAtuais() {
    // Stays in the house now: esa 1..8, guests 1..12 (some accompanying), no coupons yet.
    struct Estadia { int esa; int apto; int usuario; int chegouHaDias; int noites; QList<int> hospedes; };
    const QList<Estadia> estadias = {{1, 1, 1, 2, 4, {1}},       {2, 3, 2, 1, 3, {2, 12}},
                                     {3, 5, 1, 0, 2, {3}},       {4, 7, 3, 3, 5, {4}},
                                     {5, 9, 2, 1, 1, {5, 13}},   {6, 11, 1, 0, 3, {6}},
                                     {7, 12, 3, 2, 2, {7, 8}},   {8, 14, 1, 0, 0, {9}}};
    // psh counts across all stays, so the eleven peshosp rows get codes 1 to 11 in order. The past
    // stays start at 100, so the two ranges do not meet.
    int psh = 1;
    for (const Estadia& e : estadias) {
        // Current stays use room codes up to 14, while the past stays use 15 to 19.
        Inserir("estadoap", "esa_codigo, apt_codigo, esa_usuarg, esa_estado, esa_ativo", {e.esa, e.apto, e.usuario, "O", 1});
        const QDate chegada = kHoje.addDays(-e.chegouHaDias);
        // The first guest listed is the main guest (psh_acompa 0) and the rest accompany. Check-in
        // hour is 12 + esa % 8, so esa 1 arrives at 13:15:00 and esa 8 at 12:15:00. The leaving
        // date is arrival plus noites, so esa 8, with 0 nights, arrives and leaves today.
        for (int i = 0; i < e.hospedes.size(); ++i)
            Inserir("peshosp", "psh_codigo, esa_codigo, pes_codigo, cta_codigo, psh_datain, psh_horain, psh_dataou, psh_ativo, psh_acompa",
                    {psh++, e.esa, e.hospedes[i], 1000 + e.esa, chegada, QString("%1:15:00").arg(12 + e.esa % 8),
                     chegada.addDays(e.noites), 1, i == 0 ? 0 : 1});
    }
}

void TBancoDemo::EstadiasPassadasComCupons() {
    // Stays of the last months, already gone, whose guests hold coupons for past draws.
    int psh = 100;
    // Ten stays, one a week: i = 0 arrives 70 days ago and i = 9 seven days ago. Guests cycle
    // through 10 + i % 9, covering guests 10 to 18, with guest 10 twice (i = 0 and i = 9). Nights
    // cycle 2, 3, 4, giving 29 nights and so 29 coupons in all.
    for (int i = 0; i < 10; ++i) {
        const int esa = 100 + i;
        const int pessoa = 10 + i % 9;
        const QDate chegada = kHoje.addDays(-70 + 7 * i);
        const int noites = 2 + i % 3;
        // Rooms 15 to 19 are used in turn, and each stay is inserted with esa_ativo 0.
        Inserir("estadoap", "esa_codigo, apt_codigo, esa_usuarg, esa_estado, esa_ativo", {esa, 15 + i % 5, 1, "L", 0});
        Inserir("peshosp", "psh_codigo, esa_codigo, pes_codigo, cta_codigo, psh_datain, psh_horain, psh_dataou, psh_ativo, psh_acompa",
                {psh, esa, pessoa, 2000 + i, chegada, "14:00:00", chegada.addDays(noites), 1, 0});
        // One coupon per night, dated from arrival + 1 up to the leaving day. fCupons numbers them
        // 1 to 29 across all stays, so the second stay (i = 1, guest 11, three nights) holds
        // coupons 3, 4 and 5. Guest fields are copied from kHospedes as text, so an absent field
        // here is empty text rather than an empty QVariant.
        for (int n = 1; n <= noites; ++n)
            Inserir("cupomsorteio",
                    "cps_codigo, cps_data, cps_nome, pes_codigo, psh_codigo, esa_codigo, cps_usuarg, cps_datarg, "
                    "cps_aptonum, cps_usuckinnome, cps_datacheckin, cta_codigo, cid_codigo, cps_documento, cps_fone1, cps_email",
                    {++fCupons, chegada.addDays(n), QString::fromUtf8(kHospedes[pessoa - 1].nome), pessoa, psh, esa, 1,
                     chegada.addDays(noites), QString::number(201 + i % 5), "ANA PAULA",
                     Momento(chegada, QTime(14, 0)), 1, kHospedes[pessoa - 1].cidade,
                     QString::fromUtf8(kHospedes[pessoa - 1].documento), QString::fromUtf8(kHospedes[pessoa - 1].fone),
                     QString::fromUtf8(kHospedes[pessoa - 1].email)});
        // Advanced only after the coupons, which point at the current stay's psh.
        ++psh;
    }
}

void TBancoDemo::Premios() {
    struct Premio { QString nome; QColor cor; const char* formato; };
    const QList<Premio> premios = {{"DIÁRIA NA SUÍTE MASTER", QColor(0x8e44ad), "PNG"},
                                   {"JANTAR PARA DOIS", QColor(0xc0392b), "JPEG"},
                                   {"FIM DE SEMANA COM CAFÉ DA MANHÃ", QColor(0x16a085), "PNG"},
                                   {"KIT DE VINHOS DA SERRA", QColor(0x7f1d1d), "JPEG"},
                                   {"MASSAGEM RELAXANTE", QColor(0x2980b9), "PNG"}};
    // Prize codes 1 to 5 follow the list order, which Sorteios uses for pre_codigo and Geradores
    // for GEN_PREMIO. The formats alternate so both PNG and JPEG pictures occur.
    for (int i = 0; i < premios.size(); ++i)
        Inserir("premio", "pre_codigo, pre_descricao, pre_imagem, pre_datarg, pre_usuarg",
                {i + 1, premios[i].nome, TImagensDemo::Premio(premios[i].nome, premios[i].cor, premios[i].formato),
                 kHoje.addDays(-90), 1});
}

void TBancoDemo::Sorteios() {
    const QString colunas = "sor_codigo, sor_data, sor_mes, sor_ano, sor_tipo, cps_codgan, pre_codigo, sor_datarg, "
                            "sor_usuarg, sor_status, sor_automatico, sor_pretirado";
    const QDate mesPassado = kHoje.addMonths(-1);
    // Every draw is registered by user 1 at 09:00, 80 days ago. sor_mes and sor_ano come from the
    // draw's own date.
    const auto sorteio = [&](int codigo, const QDateTime& data, int tipo, QVariant ganhador, int premio, int status,
                             int automatico, int retirado) {
        Inserir("sorteio", colunas,
                {codigo, data.toString("yyyy-MM-dd HH:mm:ss"), data.date().month(), data.date().year(), tipo, ganhador,
                 premio, Momento(kHoje.addDays(-80), QTime(9, 0)), 1, status, automatico, retirado});
    };
    // Run: two daily draws with winners (one prize collected) and last month's monthly draw.
    sorteio(1, QDateTime(kHoje.addDays(-40), QTime(18, 0)), 0, 3, 2, 1, 1, 1);
    // Winning coupons are codes from EstadiasPassadasComCupons. Coupon 3 belongs to guest 11 (stay
    // i = 1), 17 to guest 15 (stay i = 5, coupons 15 to 18) and 22 to guest 17 (stay i = 7,
    // coupons 21 to 23).
    sorteio(2, QDateTime(kHoje.addDays(-20), QTime(18, 5)), 0, 17, 5, 1, 0, 0);
    // addMonths keeps the day of the month, clamped to the previous month's length, so this draw
    // falls one month before today.
    sorteio(3, QDateTime(mesPassado, QTime(20, 0)), 1, 22, 1, 1, 1, 0);
    // Cancelled, and to come: one due today, one tomorrow, this month's and this year's.
    sorteio(4, QDateTime(kHoje.addDays(-10), QTime(18, 0)), 0, QVariant(), 4, 2, 1, 0);
    sorteio(5, QDateTime(kHoje, QTime(18, 0)), 0, QVariant(), 2, 0, 1, 0);
    sorteio(6, QDateTime(kHoje.addDays(1), QTime(18, 0)), 0, QVariant(), 5, 0, 0, 0);
    // Last day of the current month, so when today is that day this draw shares its date with draw
    // 5.
    sorteio(7, QDateTime(QDate(kHoje.year(), kHoje.month(), kHoje.daysInMonth()), QTime(20, 0)), 1, QVariant(), 3, 0, 1, 0);
    // December 31 of the current year, which on that day is today.
    sorteio(8, QDateTime(QDate(kHoje.year(), 12, 31), QTime(21, 0)), 2, QVariant(), 1, 0, 0, 0);
}

void TBancoDemo::Geradores() {
    // Each generator is set to the highest code already used, so generated codes continue after
    // it. GEN_CUPOMSORTEIO goes to fCupons (29), GEN_PREMIO to 5 and GEN_SORTEIO to 8. The last
    // two match the counts in Premios and Sorteios and must change with them.
    for (const auto& [gerador, valor] : QList<QPair<QString, int>>{{"GEN_CUPOMSORTEIO", fCupons},
                                                                    {"GEN_PREMIO", 5}, {"GEN_SORTEIO", 8}}) {
        fQuery.SQL() = QStringList{QStringLiteral("SET GENERATOR %1 TO %2").arg(gerador).arg(valor)};
        fQuery.ExecSQL();
    }
}
