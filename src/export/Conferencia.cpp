#include "export/Conferencia.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace virer::exporta {

namespace {

// The five byte values Windows-1252 leaves undefined.
bool foraDoCp1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || (c < 0x20 && c != '\r' && c != '\n')
        || c == 0x7F;
}

bool soDigitos(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

bool dataValida(const char* p)
{
    if (!soDigitos(p, 8))
        return false;
    auto num = [&](int de, int n) {
        int v = 0;
        for (int i = de; i < de + n; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    return QDate(num(4, 4), num(2, 2), num(0, 2)).isValid();
}

// 13 digits, a comma, 2 digits: 0000000001234,50.
bool valorValido(const char* p, int largura)
{
    return largura == 16 && soDigitos(p, 13) && p[13] == ',' && soDigitos(p + 14, 2);
}

}  // namespace

void confereConteudo(const QByteArray& bytes, const DefinicaoArquivo& def, const QString& exibicao,
                     ConferenciaArquivo& resumo, std::vector<ProblemaConferencia>& problemas,
                     int maximoPorArquivo)
{
    auto registra = [&](qint64 linha, const QString& campo, const QString& descricao) {
        if (resumo.problemas++ < maximoPorArquivo)
            problemas.push_back({exibicao, linha, campo, descricao});
    };

    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        registra(0, {}, QStringLiteral("a última linha não termina com CR LF"));

    const char* dados = bytes.constData();
    const qsizetype total = bytes.size();
    qsizetype inicio = 0;
    qint64 numeroLinha = 0;
    while (inicio < total) {
        qsizetype fim = bytes.indexOf("\r\n", inicio);
        if (fim < 0)
            fim = total;
        ++numeroLinha;
        const char* linha = dados + inicio;
        const int tamanho = int(fim - inicio);

        for (int i = 0; i < tamanho; ++i) {
            const unsigned char c = static_cast<unsigned char>(linha[i]);
            if (c == '\r' || c == '\n') {
                registra(numeroLinha, {}, QStringLiteral("quebra de linha solta na coluna %1").arg(i + 1));
            } else if (foraDoCp1252(c)) {
                registra(numeroLinha, {},
                         QStringLiteral("byte 0x%1 fora do Windows-1252 na coluna %2")
                             .arg(c, 2, 16, QLatin1Char('0'))
                             .arg(i + 1));
            }
        }

        const Layout& layout = def.layout;
        if (!layout.vazio()) {
            if (tamanho != layout.largura()) {
                registra(numeroLinha, {},
                         QStringLiteral("linha com %1 caracteres; o layout tem %2").arg(tamanho).arg(layout.largura()));
            } else {
                int pos = 0;
                for (const Campo& c : layout.campos()) {
                    const char* p = linha + pos;
                    const QString nome = QString::fromLatin1(c.nome);
                    switch (c.formato) {
                    case Formato::Codigo:
                        if (!soDigitos(p, c.largura))
                            registra(numeroLinha, nome,
                                     QStringLiteral("campo numérico com \"%1\" (posição %2)")
                                         .arg(QString::fromLatin1(p, c.largura))
                                         .arg(pos + 1));
                        break;
                    case Formato::Data:
                        if (!dataValida(p))
                            registra(numeroLinha, nome,
                                     QStringLiteral("data inválida \"%1\" (posição %2)")
                                         .arg(QString::fromLatin1(p, c.largura))
                                         .arg(pos + 1));
                        break;
                    case Formato::Valor:
                        if (!valorValido(p, c.largura))
                            registra(numeroLinha, nome,
                                     QStringLiteral("valor fora da forma 0000000000000,00: \"%1\" (posição %2)")
                                         .arg(QString::fromLatin1(p, c.largura))
                                         .arg(pos + 1));
                        break;
                    case Formato::Texto:
                    case Formato::Limpo:
                        break;
                    }
                    pos += c.largura;
                }
            }
        }
        inicio = fim + 2;
    }
    resumo.linhas = numeroLinha;
}

ResultadoConferencia confereArquivos(const QString& pasta, const QString& unidade, int mes, int ano,
                                     const std::vector<DefinicaoArquivo>& tabela, int maximoPorArquivo)
{
    ResultadoConferencia r;
    const QString prefixo = prefixoArquivos(unidade, QDate(ano, mes, 1));
    std::vector<QDateTime> datas;
    for (const DefinicaoArquivo& def : tabela) {
        ConferenciaArquivo resumo;
        resumo.numero = def.numero;
        resumo.arquivo = prefixo + def.nome;
        QFile f(pasta + resumo.arquivo);  // named as the run names them: no separator added
        if (!f.open(QIODevice::ReadOnly)) {
            ++resumo.problemas;
            r.problemas.push_back({resumo.arquivo, 0, {}, QStringLiteral("arquivo não encontrado")});
            datas.emplace_back();
        } else {
            resumo.existe = true;
            datas.push_back(f.fileTime(QFileDevice::FileModificationTime));
            confereConteudo(f.readAll(), def, resumo.arquivo, resumo, r.problemas, maximoPorArquivo);
        }
        r.arquivos.push_back(resumo);
    }

    // A run marks its files with its start time; a copy of the folder may spread them over a
    // moment, hence the margin.
    constexpr qint64 kMargemMs = 2000;
    QDateTime maisNova;
    for (const QDateTime& d : datas)
        if (d.isValid() && (!maisNova.isValid() || d > maisNova))
            maisNova = d;
    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    for (size_t i = 0; i < datas.size(); ++i) {
        if (!datas[i].isValid() || datas[i].msecsTo(maisNova) <= kMargemMs)
            continue;
        ++r.arquivos[i].problemas;
        r.problemas.push_back({r.arquivos[i].arquivo, 0, {},
                               QStringLiteral("gerado em %1, antes da última geração do mês (%2): arquivos de "
                                              "gerações diferentes; gere o mês de novo")
                                   .arg(datas[i].toString(formato), maisNova.toString(formato))});
    }
    for (const DefinicaoArquivo& def : tabela) {
        const QString temporario = prefixo + def.nome + QStringLiteral(".parcial");
        if (QFileInfo::exists(pasta + temporario))
            r.problemas.push_back({temporario, 0, {},
                                   QStringLiteral("arquivo temporário de uma geração interrompida; gere o mês de novo")});
    }
    return r;
}

}  // namespace virer::exporta
