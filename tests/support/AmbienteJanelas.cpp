/*
 * Sets up the windows' tests on a test installation for 2011 filled with the given rows. Its data
 * module reads the configuration from the installation's ini path. Every message box goes into
 * `caixas`, answered with `aPerguntas` for questions and Ok otherwise. The constructor sets the
 * global installation folder and the destructor clears it. Each query helper opens a session of
 * its own.
 */
#include "support/AmbienteJanelas.h"

#include "core/Configuracao.h"
#include "core/ModeloTabela.h"

namespace virer::teste {

// Members initialise in declaration order: inst, ini, dm, caixas, aPerguntas, canal_. So the
// channel's lambda only touches members that already exist.
AmbienteJanelas::AmbienteJanelas(const QString& dados, Resposta aPerguntas)
    : inst(2011, dados)
    , ini(inst.zorvIni())
    , dm([ini = ini] { return ConfigZorv::le(ini); })
    , aPerguntas(aPerguntas)
    , canal_([this](const Mensagem& m) {
        caixas.push_back(m);
        // aPerguntas is read at each question, so a test can change the answer between questions.
        return m.pergunta ? this->aPerguntas : Resposta::Ok;
    })
{
    // The installation must exist before its folder is set globally; the destructor resets it to
    // empty.
    definePastaInstalacao(inst.pasta());
}

AmbienteJanelas::~AmbienteJanelas()
{
    definePastaInstalacao({});
}

std::unique_ptr<Tdm> AmbienteJanelas::novoDm() const
{
    return std::make_unique<Tdm>([ini = ini] { return ConfigZorv::le(ini); });
}

QString AmbienteJanelas::le(const QString& sql) const
{
    // A new session per call; no row gives "<sem linha>" and a null gives "<nulo>".
    db::Sessao s(inst.opcoes());
    db::Consulta c = s.prepara(sql);
    c.abre();
    if (!c.proxima())
        return QStringLiteral("<sem linha>");
    return c.campo(0).nulo() ? QStringLiteral("<nulo>") : c.campo(0).texto();
}

std::optional<QString> AmbienteJanelas::valor(const QString& sql, const std::vector<QVariant>& parametros) const
{
    db::Sessao s(inst.opcoes());
    db::Consulta c = s.prepara(sql);
    // Values are bound by position, starting at 0.
    for (size_t i = 0; i < parametros.size(); ++i)
        c.define(int(i), parametros[i]);
    c.abre();
    if (!c.proxima() || c.campo(0).nulo())
        return std::nullopt;
    return c.campo(0).texto();
}

void AmbienteJanelas::executa(const QString& sql) const
{
    db::Sessao s(inst.opcoes());
    // Committed at once, so other sessions can read the change.
    s.executa(sql);
    s.commit();
}

QString AmbienteJanelas::ultimaCaixa() const
{
    // Empty when no box was shown.
    return caixas.empty() ? QString() : caixas.back().texto;
}

QStringList AmbienteJanelas::textos() const
{
    QStringList r;
    for (const Mensagem& m : caixas)
        r << m.texto;
    return r;
}

std::string AmbienteJanelas::todasAsCaixas() const
{
    return textos().join(QStringLiteral("\n---\n")).toStdString();
}

QString AmbienteJanelas::pastaTabelas() const
{
    return PegaDiretorio(QStringLiteral("TD"), ConfigZorv::le(ini));
}

bool edita(ModeloTabela* modelo, int linha, const char* campo, const QVariant& valor)
{
    // The cell is found by field name through colunaDoCampo; setData's result is returned.
    return modelo->setData(modelo->index(linha, modelo->colunaDoCampo(QLatin1String(campo))), valor);
}

}  // namespace virer::teste
