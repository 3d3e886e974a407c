/*
 * Lays out a report description over the rows of a data source into a page model. Compositor reads
 * rows one at a time and finds group breaks by comparing each group's field, as text, with the
 * previous row. It closes inner groups before reopening them, keeps running sums for each Soma
 * item, and composes bands (positioned items with wrapped text) that are then placed on pages.
 * Bands can be held in a pending list, either to keep a group header with its first detail line or
 * to keep a whole group on one page, and are released into the page flow later. Totals shown in
 * group headers are left as numbered slots in the model and filled when the group closes.
 */
#include "reports/Composicao.h"

#include "reports/Formato.h"
#include "reports/Medidor.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace virer::relatorios {

namespace {

// A group header is not left alone at the foot of a page: it needs this much of its first
// detail line below it (or the whole line when shorter).
constexpr double kMinimoComProxima = 12.0;

// An item of a composed band: as on the page, with its text of its own and y from the band's top.
struct ItemComposto {
    ItemPagina::Tipo tipo = ItemPagina::Tipo::Texto;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    ItemPagina::Pendencia pendencia = ItemPagina::Pendencia::Nenhuma;
    int fonte = 0;
    // Index into the model's deferred slots for a pending total, or into its image list for an
    // image; -1 when neither.
    int adiado = -1;
    // Kept in double while composing; narrowed to float only in paraPagina.
    double x = 0, y = 0, largura = 0, altura = 0, espessura = 0;
    QString texto;
};

// Copies the geometry shifted by (dx, dy); the text is not set here but passed alongside to
// Pagina::acrescenta by the callers.
ItemPagina paraPagina(const ItemComposto& c, double dx, double dy)
{
    ItemPagina i;
    i.tipo = c.tipo;
    i.alinhamento = c.alinhamento;
    i.pendencia = c.pendencia;
    i.fonte = static_cast<std::int16_t>(c.fonte);
    i.adiado = c.adiado;
    i.x = static_cast<float>(c.x + dx);
    i.y = static_cast<float>(c.y + dy);
    i.largura = static_cast<float>(c.largura);
    i.altura = static_cast<float>(c.altura);
    i.espessura = static_cast<float>(c.espessura);
    return i;
}

// A band as composed for one row: its height and its items, y from the band's top.
struct BandaComposta {
    // At least the band's designed height; grows to the lowest bottom of its items, stretched
    // texts included.
    double altura = 0;
    int cabecalhoDoGrupo = -1;  // the group whose header this is
    bool divisivel = false;  // it has stretching texts and may continue on the next page
    std::vector<ItemComposto> itens;
};

// A null value, an invalid one and an empty text all give the same empty string, so such rows fall
// into one group.
QString textoDoGrupo(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// Built for one report and run once through executa. The current page position (y_, yMax_,
// inicioCorpo_), the mode and the pending bands are shared by every placing method.
class Compositor {
public:
    Compositor(const Descricao& d, FonteLinhas& fonte, const std::function<bool()>& parar,
               const ProvedorFontes& provedor, const std::function<void(long long)>& progresso)
        : d_(d), fonte_(fonte), parar_(parar), provedor_(provedor), progresso_(progresso)
    {
        // Sub-details need the provider to open their sources, so its absence is rejected before
        // any row is read.
        if (!d.subDetalhes.empty() && !provedor)
            throw ErroRelatorio(QStringLiteral("O relatório \"%1\" lista linhas de outras fontes e nenhuma foi dada.").arg(d.titulo));
        m_.titulo = d.titulo;
        m_.largura = d.larguraPagina();
        m_.altura = d.alturaPagina();
        m_.paisagem = d.paisagem;
        m_.papel = d.papel;
        preparaCampos();
    }

    ModeloPaginas executa()
    {
        const std::size_t n = d_.grupos.size();
        bool primeira = true;
        while (leLinha()) {
            if (parar_ && parar_())
                throw ErroRelatorio(QStringLiteral("Relatório interrompido."));
            // Progress is reported every 256 rows, when the low eight bits of the count are zero
            // (256, 512, ...); the count only advances when a callback is given.
            if (progresso_ && (++lidas_ & 255) == 0)
                progresso_(lidas_);
            // The first row opens the first page and every group; there is no previous row to test
            // for a break.
            if (primeira) {
                abrePagina();
                abreGrupos(0);
                primeira = false;
            } else {
                // The outermost group whose value changed decides: it and every group inside it
                // are closed with the previous row's values, then reopened. With groups (state,
                // city), a new state closes city then state, then opens state then city.
                for (std::size_t g = 0; g < n; ++g) {
                    if (valorGrupo(atual_, g) != valorGrupo(anterior_, g)) {
                        fechaGrupos(g, anterior_);
                        abreGrupos(g);
                        break;
                    }
                }
            }
            // Sums are added after groups reopen, which resets their accumulators, and before the
            // detail is composed, so a Soma in the detail shows the running total including its
            // own row.
            for (Acumulador& a : acumuladores_)
                a.valor = soma(a.valor, paraDecimal(a.campo >= 0 ? atual_[static_cast<std::size_t>(a.campo)] : QVariant()));
            BandaComposta detalhe = compoe(d_.detalhe, atual_);
            // While group headers wait for their first line, the detail joins them and decides
            // whether they all start a new page.
            if (modo_ == Modo::ComProxima)
                liberaComProxima(std::move(detalhe));
            else
                coloca(std::move(detalhe));
            colocaSubDetalhes();
        }
        // No row at all: only the no-data page is made, without page header or footer.
        if (primeira) {
            paginaSemDados();
            return std::move(m_);
        }
        // Every group closes with the last row, and anything still held is placed before the
        // summary.
        fechaGrupos(0, atual_);
        if (modo_ != Modo::Nenhum)
            liberaPendentes(false);
        coloca(compoe(d_.sumario, atual_));
        if (aberta_)
            fechaPagina();
        return std::move(m_);
    }

private:
    struct Acumulador {
        int campo = -1;
        int grupo = -1;
        Decimal valor;
    };
    struct Antecipado {
        int slot;
        int acumulador;
        const Item* item;
    };
    enum class Modo { Nenhum, Grupo, ComProxima };

    // For each sub-detail, the provider is asked for a source along with a lookup of the main
    // row's fields. Its header goes before its first row, its detail once per row, then its
    // footer; the semLinhas band is used when the source gave no row or no source was returned.
    void colocaSubDetalhes()
    {
        if (d_.subDetalhes.empty())
            return;
        const CampoMestre mestre = [this](const QString& nome) { return valorCampo(nome, atual_); };
        for (const SubDetalhe& s : d_.subDetalhes) {
            std::unique_ptr<FonteLinhas> f = provedor_(s.fonte, mestre);
            bool alguma = false;
            while (f && f->proxima()) {
                if (parar_ && parar_())
                    throw ErroRelatorio(QStringLiteral("Relatório interrompido."));
                if (!alguma)
                    coloca(compoe(s.cabecalho, atual_, -1, f.get()));
                alguma = true;
                coloca(compoe(s.detalhe, atual_, -1, f.get()));
            }
            if (alguma)
                coloca(compoe(s.rodape, atual_));
            else
                coloca(compoe(s.semLinhas, atual_));
        }
    }

    // Field names match without regard to case, keyed by the upper-cased name; an empty or already
    // seen name adds nothing. Each new name takes the next index into colunas_, atual_ and
    // anterior_.
    void registraCampo(const QString& nome)
    {
        if (nome.isEmpty() || indiceCampo_.contains(nome.toUpper()))
            return;
        indiceCampo_.insert(nome.toUpper(), static_cast<int>(colunas_.size()));
        colunas_.push_back(fonte_.coluna(nome));
    }

    // Registers every field the report reads: sub-detail master fields, group fields, and the
    // Campo and Soma items of the fixed bands and of group headers and footers. Each Soma item
    // gets its own accumulator, found later through the item's address in d_.
    void preparaCampos()
    {
        std::vector<const Banda*> bandas{&d_.cabecalhoPagina, &d_.titulosColunas, &d_.detalhe, &d_.sumario, &d_.rodapePagina};
        for (const SubDetalhe& s : d_.subDetalhes)
            for (const QString& c : s.camposMestre)
                registraCampo(c);
        for (const Grupo& g : d_.grupos) {
            registraCampo(g.campo);
            bandas.push_back(&g.cabecalho);
            bandas.push_back(&g.rodape);
        }
        for (const Banda* b : bandas)
            for (const Item& i : b->itens) {
                if (i.tipo == TipoItem::Campo || i.tipo == TipoItem::Soma)
                    registraCampo(i.campo);
                if (i.tipo == TipoItem::Soma) {
                    somaDoItem_.insert(&i, static_cast<int>(acumuladores_.size()));
                    acumuladores_.push_back({campoIndice(i.campo), i.grupo, {}});
                }
            }
        // Row buffers and per-group tables are sized only after all registration is done.
        atual_.resize(colunas_.size());
        anterior_.resize(colunas_.size());
        antecipados_.resize(d_.grupos.size());
        cabecalhos_.resize(d_.grupos.size());
        cabecalhoNaPagina_.assign(d_.grupos.size(), false);
    }

    int campoIndice(const QString& nome) const { return indiceCampo_.value(nome.toUpper(), -1); }

    bool leLinha()
    {
        if (!fonte_.proxima())
            return false;
        // The swap keeps the previous row in anterior_ for the break test and reuses its storage
        // for the new row.
        std::swap(anterior_, atual_);
        for (std::size_t i = 0; i < colunas_.size(); ++i)
            atual_[i] = fonte_.valor(colunas_[i]);
        return true;
    }

    QString valorGrupo(const std::vector<QVariant>& linha, std::size_t g) const
    {
        // A group whose field was not registered always gives an empty string, so it never breaks.
        const int i = campoIndice(d_.grupos[g].campo);
        return i < 0 ? QString() : textoDoGrupo(linha[static_cast<std::size_t>(i)]);
    }

    QVariant valorCampo(const QString& nome, const std::vector<QVariant>& linha) const
    {
        // Parameters take precedence over a field of the same name. The parameter lookup uses the
        // name as written, while fields ignore case; unknown names give a null QVariant.
        const auto p = d_.parametros.constFind(nome);
        if (p != d_.parametros.constEnd())
            return *p;
        const int i = campoIndice(nome);
        return i < 0 ? QVariant() : linha[static_cast<std::size_t>(i)];
    }

    // --- bands -----------------------------------------------------------------------------

    // `sub`: the sub-detail's source, whose row's fields come before the main row's.
    BandaComposta compoe(const Banda& banda, const std::vector<QVariant>& linha, int grupoAntecipado = -1,
                         const FonteLinhas* sub = nullptr)
    {
        BandaComposta b;
        b.altura = banda.altura;
        // Items below a stretching text move down with its growth.
        struct Esticado {
            double fundoOriginal;
            double deslocamento;
        };
        std::vector<Esticado> esticados;
        std::vector<const Item*> ordem;
        ordem.reserve(banda.itens.size());
        for (const Item& i : banda.itens)
            ordem.push_back(&i);
        // Items are handled top to bottom so that every stretched text above an item is known
        // before the item itself; the stable sort keeps design order among items at the same y.
        std::stable_sort(ordem.begin(), ordem.end(), [](const Item* a, const Item* c) { return a->y < c->y; });

        for (const Item* item : ordem) {
            double desloca = 0;
            // The shift is the largest growth among stretched texts whose designed bottom is at or
            // above this item's top. A text at y 5, height 5, needing 12 mm grows by 7: an item at
            // y 12 is drawn at 19, one at y 8 stays put.
            for (const Esticado& e : esticados)
                if (e.fundoOriginal <= item->y + kFolga)
                    desloca = std::max(desloca, e.deslocamento);
            const double y = item->y + desloca;
            if (item->tipo == TipoItem::Linha) {
                ItemComposto p;
                p.tipo = ItemPagina::Tipo::Linha;
                p.x = item->x;
                p.y = y;
                // The line is clipped to the usable width from its x.
                p.largura = std::min(item->largura, d_.larguraUtil() - item->x);
                p.altura = item->altura;
                b.itens.push_back(std::move(p));
                b.altura = std::max(b.altura, y + item->altura);
                continue;
            }
            if (item->tipo == TipoItem::Regua || item->tipo == TipoItem::Retangulo || item->tipo == TipoItem::Imagem) {
                ItemComposto p;
                p.x = item->x;
                p.y = y;
                p.altura = item->altura;
                if (item->tipo == TipoItem::Regua) {
                    p.tipo = ItemPagina::Tipo::Regua;
                    // A rule's drawn width is its thickness.
                    p.largura = item->espessura;
                } else if (item->tipo == TipoItem::Retangulo) {
                    p.tipo = ItemPagina::Tipo::Retangulo;
                    p.largura = std::min(item->largura, d_.larguraUtil() - item->x);
                    p.espessura = item->espessura;
                } else {
                    // An item without an image adds nothing, not even to the band height.
                    if (item->imagem.isNull())
                        continue;
                    p.tipo = ItemPagina::Tipo::Imagem;
                    p.largura = std::min(item->largura, d_.larguraUtil() - item->x);
                    // The image is stored once in the model, and the item carries its index in
                    // adiado.
                    p.adiado = m_.indiceImagem(item->imagem);
                }
                b.itens.push_back(std::move(p));
                b.altura = std::max(b.altura, y + item->altura);
                continue;
            }
            ItemComposto base;
            base.alinhamento = item->alinhamento;
            base.fonte = m_.indiceFonte(item->fonte);
            base.x = item->x;
            // An item reaching past the right margin is narrowed to it.
            const double largura = std::max(0.0, std::min(item->largura, d_.larguraUtil() - item->x));
            base.largura = largura;
            const double linhaMm = medidor_.alturaLinha(item->fonte);
            QString texto;
            switch (item->tipo) {
            case TipoItem::Texto:
                texto = item->texto;
                break;
            case TipoItem::Campo: {
                QVariant v;
                // In a sub-detail, a field the sub-source has as a column comes from its current
                // row; otherwise it comes from parameters or the main row.
                const int c = sub ? sub->coluna(item->campo) : -1;
                v = c >= 0 ? sub->valor(c) : valorCampo(item->campo, linha);
                // brancoSeZero blanks the whole text, prefix included; otherwise the item's text
                // is a prefix before the formatted value.
                texto = item->brancoSeZero && ehZero(v) ? QString() : item->texto + formataValor(v, item->formato);
                break;
            }
            case TipoItem::Soma: {
                const int a = somaDoItem_.value(item, -1);
                // In a header of a group with totaisAntecipados the sum is not known yet. A new
                // empty slot is added to the model and listed under that group with its
                // accumulator and item, for fechaGrupos to fill.
                if (grupoAntecipado >= 0) {
                    // Known when the group ends: a slot filled then.
                    base.pendencia = ItemPagina::Pendencia::Adiado;
                    base.adiado = static_cast<int>(m_.adiados.size());
                    base.texto = item->texto;
                    m_.adiados.emplace_back();
                    antecipados_[static_cast<std::size_t>(grupoAntecipado)].push_back({base.adiado, a, item});
                } else {
                    const Decimal v = acumuladores_[static_cast<std::size_t>(a)].valor;
                    texto = item->brancoSeZero && v.valor == 0 ? QString() : item->texto + formataNumero(v, item->formato);
                }
                break;
            }
            case TipoItem::Pagina:
                // %1 becomes the number of pages so far, which is the current page's number
                // because abrePagina adds the page before composing its header. A %2 marks the
                // item as waiting for the total page count.
                base.pendencia = item->texto.contains(QLatin1String("%2")) ? ItemPagina::Pendencia::TotalPaginas
                                                                             : ItemPagina::Pendencia::Nenhuma;
                texto = QString(item->texto).replace(QLatin1String("%1"), QString::number(m_.quantasPaginas()));
                break;
            case TipoItem::Linha:
            case TipoItem::Regua:
            case TipoItem::Retangulo:
            case TipoItem::Imagem:
                break;
            }
            // A deferred total takes one line at the item's place, keeps its prefix as text and is
            // never cut or wrapped.
            if (base.pendencia == ItemPagina::Pendencia::Adiado) {
                base.y = y;
                base.altura = linhaMm;
                b.itens.push_back(std::move(base));
                b.altura = std::max(b.altura, y + item->altura);
                continue;
            }
            // An empty text adds no item and leaves the band height unchanged.
            if (texto.isEmpty())
                continue;
            QStringList linhas;
            // Corta items and items with %2 keep only the first line, up to the first \n or \r.
            // Only items with nothing pending are cut to the width, because a %2 item's final text
            // is not known yet.
            if (item->ajuste == Ajuste::Corta || base.pendencia == ItemPagina::Pendencia::TotalPaginas) {
                QString t = texto.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0);
                if (base.pendencia == ItemPagina::Pendencia::Nenhuma && medidor_.largura(item->fonte, t) > largura + kFolga)
                    t.truncate(medidor_.cabe(item->fonte, t, largura));
                linhas << t;
            } else {
                linhas = medidor_.quebra(item->fonte, texto, largura);
                if (item->ajuste == Ajuste::Quebra) {
                    // Quebra keeps as many lines as fit the designed height, at least one: 10 mm
                    // at 4.2 mm per line keeps 2.
                    const auto cabem = std::max<qsizetype>(1, static_cast<qsizetype>(std::floor((item->altura + kFolga) / linhaMm)));
                    if (linhas.size() > cabem)
                        linhas = linhas.mid(0, cabem);
                }
            }
            const double alturaTexto = static_cast<double>(linhas.size()) * linhaMm;
            // Each line becomes its own item, one line height below the one before, which lets
            // divide split a text between pages. Empty lines keep their space but add no item.
            for (qsizetype k = 0; k < linhas.size(); ++k) {
                if (linhas[k].isEmpty())
                    continue;
                ItemComposto p = base;
                p.y = y + static_cast<double>(k) * linhaMm;
                p.altura = linhaMm;
                p.texto = linhas[k];
                b.itens.push_back(std::move(p));
            }
            double altura = item->altura;
            // Estica makes the band divisible even when the text fits. Only a text taller than its
            // design records growth, and that growth is added to the shift the item itself
            // received.
            if (item->ajuste == Ajuste::Estica) {
                b.divisivel = true;
                if (alturaTexto > item->altura) {
                    esticados.push_back({item->y + item->altura, desloca + alturaTexto - item->altura});
                    altura = alturaTexto;
                }
            }
            b.altura = std::max(b.altura, y + altura);
        }
        return b;
    }

    // --- pages -----------------------------------------------------------------------------

    void emite(BandaComposta&& b)
    {
        // The band is emitted at the current y_ and y_ advances by the full band height; no room
        // check is made here.
        if (b.cabecalhoDoGrupo >= 0)
            cabecalhoNaPagina_[static_cast<std::size_t>(b.cabecalhoDoGrupo)] = true;
        Pagina& p = m_.paginas.back();
        // Bands are composed from their own top-left corner, so items get the left margin on x and
        // y_ on y.
        for (const ItemComposto& i : b.itens)
            p.acrescenta(paraPagina(i, d_.margemEsquerda, y_), i.texto);
        y_ += b.altura;
    }

    void abrePagina()
    {
        // yMax_ reserves the page footer's height above the bottom margin. inicioCorpo_ marks
        // where body bands start, so y_ still at it means the page has no body band yet.
        m_.paginas.emplace_back();
        aberta_ = true;
        y_ = d_.margemSuperior;
        yMax_ = m_.altura - d_.margemInferior - d_.rodapePagina.altura;
        // The page number of the page being opened.
        emite(compoe(d_.cabecalhoPagina, atual_));
        emite(compoe(d_.titulosColunas, atual_));
        // The groups going on from the page before, as their headers were printed there.
        for (std::size_t g = 0; g < d_.grupos.size(); ++g)
            if (d_.grupos[g].repeteCabecalho && cabecalhoNaPagina_[g]) {
                // A copy is emitted so the stored header stays for later pages; its deferred
                // totals point to the same slots as the first print.
                BandaComposta copia = cabecalhos_[g];
                emite(std::move(copia));
            }
        inicioCorpo_ = y_;
    }

    void fechaPagina()
    {
        // The footer always sits at yMax_, at the same height on every page, however much of the
        // body was filled.
        if (!d_.rodapePagina.vazia()) {
            y_ = yMax_;
            emite(compoe(d_.rodapePagina, atual_));
        }
        // A long report keeps every page: no room spare in any of them.
        Pagina& p = m_.paginas.back();
        p.itens.shrink_to_fit();
        p.textos.squeeze();
        aberta_ = false;
    }

    // Height available for bands on a page with no body yet.
    double corpoInteiro() const { return yMax_ - inicioCorpo_; }

    // Splits `b` so that the first part fits in `espaco`; returns the first part.
    static BandaComposta divide(BandaComposta& b, double espaco)
    {
        // Items are sorted by their own bottom. With espaco 20 and items at y 0, 16 and 20 (each 4
        // high), the first two go to the first part (height 20). The third goes to the rest, moved
        // up to 0; if the band was 30 high, the rest is 10.
        BandaComposta primeira, resto;
        primeira.divisivel = resto.divisivel = b.divisivel;
        double topoResto = b.altura;
        for (ItemComposto& i : b.itens) {
            const double fundo = i.y + (i.tipo == ItemPagina::Tipo::Linha ? i.altura : i.altura);
            if (fundo <= espaco + kFolga) {
                primeira.altura = std::max(primeira.altura, fundo);
                primeira.itens.push_back(std::move(i));
            } else {
                topoResto = std::min(topoResto, i.y);
                resto.itens.push_back(std::move(i));
            }
        }
        for (ItemComposto& i : resto.itens)
            i.y -= topoResto;
        resto.altura = b.altura - topoResto;
        b = std::move(resto);
        return primeira;
    }

    // Loops page by page until the band, or what remains of it, has been emitted.
    void colocaDireto(BandaComposta&& b)
    {
        // A band with no items and no height is dropped; a blank band with a height still takes
        // space.
        if (b.itens.empty() && b.altura <= 0)
            return;
        for (;;) {
            if (!aberta_)
                abrePagina();
            const double resta = yMax_ - y_;
            if (b.altura <= resta + kFolga) {
                emite(std::move(b));
                return;
            }
            const bool paginaVazia = y_ <= inicioCorpo_ + kFolga;
            // A band that cannot be split moves to a new page when it doesn't fit. If the page has
            // no body yet, it is split anyway, so it is never moved forever.
            if (!b.divisivel && !paginaVazia) {
                fechaPagina();
                continue;
            }
            // Stretching texts continue on the next page; so does a band taller than a page.
            BandaComposta primeira = divide(b, resta);
            if (primeira.itens.empty()) {
                if (paginaVazia) {  // nothing fits even on an empty page: print it and move on
                    for (ItemComposto& i : b.itens)
                        primeira.itens.push_back(std::move(i));
                    // The page is filled to yMax_ so that the next band starts a new page.
                    primeira.altura = resta;
                    emite(std::move(primeira));
                    return;
                }
                fechaPagina();
                continue;
            }
            // After the first part the page is full; the loop opens a new page for the rest. When
            // the rest has no items, its remaining height is dropped.
            emite(std::move(primeira));
            fechaPagina();
            if (b.itens.empty())
                return;
        }
    }

    void coloca(BandaComposta&& b)
    {
        if (modo_ == Modo::Nenhum) {
            colocaDireto(std::move(b));
            return;
        }
        // In a holding mode the band joins the pending list, and the heights add up for the fit
        // tests made on release.
        alturaPendente_ += b.altura;
        pendentes_.push_back(std::move(b));
        // A group taller than a page flows like any other.
        if (modo_ == Modo::Grupo && aberta_ && alturaPendente_ > corpoInteiro())
            liberaPendentes(false);
    }

    void liberaPendentes(bool junto)
    {
        // The list is taken and the mode reset before placing. With junto, a group that fits a
        // whole page but not the space left starts on a new page, unless the page has no body yet;
        // a group taller than a page is left where it falls.
        std::vector<BandaComposta> bandas = std::move(pendentes_);
        pendentes_.clear();
        const double altura = alturaPendente_;
        modo_ = Modo::Nenhum;
        alturaPendente_ = 0;
        if (junto && aberta_ && altura > yMax_ - y_ + kFolga && altura <= corpoInteiro() && y_ > inicioCorpo_ + kFolga)
            fechaPagina();
        for (BandaComposta& b : bandas)
            colocaDireto(std::move(b));
    }

    void liberaComProxima(BandaComposta&& detalhe)
    {
        // Headers need room for themselves plus the first 12 mm of the detail. With 15 mm left, 8
        // mm of headers and a 20 mm detail need 20, so the page breaks; a 5 mm detail needs 13 and
        // stays.
        const double necessario = alturaPendente_ + std::min(detalhe.altura, kMinimoComProxima);
        pendentes_.push_back(std::move(detalhe));
        std::vector<BandaComposta> bandas = std::move(pendentes_);
        pendentes_.clear();
        modo_ = Modo::Nenhum;
        alturaPendente_ = 0;
        if (aberta_ && necessario > yMax_ - y_ + kFolga && y_ > inicioCorpo_ + kFolga)
            fechaPagina();
        for (BandaComposta& b : bandas)
            colocaDireto(std::move(b));
    }

    // --- groups ----------------------------------------------------------------------------

    void abreGrupos(std::size_t de)
    {
        // A group that starts on a page of its own closes the page the one before left open.
        for (std::size_t g = de; g < d_.grupos.size(); ++g)
            if (d_.grupos[g].novaPagina && aberta_ && (y_ > inicioCorpo_ + kFolga || !pendentes_.empty())) {
                if (!pendentes_.empty())
                    liberaPendentes(false);
                if (aberta_ && y_ > inicioCorpo_ + kFolga)
                    fechaPagina();
                break;
            }
        // Group headers wait for their first line, so that none is left alone at a page's foot.
        if (modo_ == Modo::Nenhum) {
            modo_ = Modo::ComProxima;
            alturaPendente_ = 0;
        }
        for (std::size_t g = de; g < d_.grupos.size(); ++g) {
            const Grupo& grupo = d_.grupos[g];
            // Resetting here, and not on close, lets the footer read the group's total before the
            // next group starts from zero.
            for (Acumulador& a : acumuladores_)
                if (a.grupo == static_cast<int>(g))
                    a.valor = {};
            // The outermost group with mantemJunto takes Grupo mode, replacing ComProxima, so its
            // headers wait with the whole group. Inner groups opened while it holds do not change
            // the mode.
            if (grupo.mantemJunto && modo_ != Modo::Grupo) {
                modo_ = Modo::Grupo;
                grupoJunto_ = g;
            }
            if (!grupo.cabecalho.vazia()) {
                BandaComposta b = compoe(grupo.cabecalho, atual_, grupo.totaisAntecipados ? static_cast<int>(g) : -1);
                b.cabecalhoDoGrupo = static_cast<int>(g);
                if (grupo.repeteCabecalho) {
                    // The stored copy is made non-divisible so a repeated header is never split.
                    cabecalhos_[g] = b;
                    cabecalhos_[g].divisivel = false;
                }
                coloca(std::move(b));
            }
        }
        // With no header held, no detail has to wait.
        if (modo_ == Modo::ComProxima && pendentes_.empty())
            modo_ = Modo::Nenhum;
    }

    void fechaGrupos(std::size_t ate, const std::vector<QVariant>& ultima)
    {
        // Closes from the innermost group out to ate. Each group's deferred header totals are
        // written with its final sums, then its footer is composed with the group's last row.
        for (std::size_t g = d_.grupos.size(); g-- > ate;) {
            for (const Antecipado& a : antecipados_[g]) {
                const Decimal v = acumuladores_[static_cast<std::size_t>(a.acumulador)].valor;
                m_.adiados[static_cast<std::size_t>(a.slot)] =
                    a.item->brancoSeZero && v.valor == 0 ? QString() : formataNumero(v, a.item->formato);
            }
            antecipados_[g].clear();
            coloca(compoe(d_.grupos[g].rodape, ultima));
            // The kept-together group is released once its own footer has joined it.
            if (modo_ == Modo::Grupo && grupoJunto_ == g)
                liberaPendentes(true);
            cabecalhoNaPagina_[g] = false;
        }
    }

    void paginaSemDados()
    {
        // The page has only the semDados text, in 10-point type, centred across the usable width
        // at the top margin.
        m_.paginas.emplace_back();
        Fonte f;
        f.pontos = 10;
        ItemComposto i;
        i.fonte = m_.indiceFonte(f);
        i.alinhamento = Alinhamento::Centro;
        i.x = d_.margemEsquerda;
        i.y = d_.margemSuperior;
        i.largura = d_.larguraUtil();
        i.altura = medidor_.alturaLinha(f);
        // Offsets are zero because x and y already include the margins.
        m_.paginas.back().acrescenta(paraPagina(i, 0, 0), d_.semDados);
    }

    const Descricao& d_;
    FonteLinhas& fonte_;
    // The callbacks and provider are held by reference, so the caller's objects must outlive the
    // Compositor.
    const std::function<bool()>& parar_;
    const ProvedorFontes& provedor_;
    const std::function<void(long long)>& progresso_;
    long long lidas_ = 0;
    ModeloPaginas m_;
    Medidor medidor_;

    // Upper-cased field name to field index.
    QHash<QString, int> indiceCampo_;
    std::vector<int> colunas_;  // the source's column of each field
    std::vector<QVariant> atual_, anterior_;
    std::vector<Acumulador> acumuladores_;
    // Each Soma item's address to its accumulator.
    QHash<const Item*, int> somaDoItem_;
    // For each group, the header slots to fill when it closes.
    std::vector<std::vector<Antecipado>> antecipados_;
    std::vector<BandaComposta> cabecalhos_;  // the last header of each repeating group
    std::vector<bool> cabecalhoNaPagina_;    // the group's header has been printed and the group goes on

    bool aberta_ = false;
    // Positions on the page, in millimetres.
    double y_ = 0, yMax_ = 0, inicioCorpo_ = 0;
    Modo modo_ = Modo::Nenhum;
    // The group whose close releases Grupo mode.
    std::size_t grupoJunto_ = 0;
    std::vector<BandaComposta> pendentes_;
    // Sum of the pending bands' heights.
    double alturaPendente_ = 0;
};

}  // namespace

double Descricao::larguraPagina() const
{
    // Paper size in millimetres, sides swapped in landscape: A4 landscape gives a width of 297.
    const QSizeF s = QPageSize(papel).size(QPageSize::Millimeter);
    return paisagem ? s.height() : s.width();
}

double Descricao::alturaPagina() const
{
    const QSizeF s = QPageSize(papel).size(QPageSize::Millimeter);
    return paisagem ? s.width() : s.height();
}

ModeloPaginas compoe(const Descricao& descricao, FonteLinhas& linhas, const std::function<bool()>& parar,
                     const ProvedorFontes& provedor, const std::function<void(long long)>& progresso)
{
    exigeAplicacaoGrafica();
    // The Compositor is temporary: built, run once, and its model moved out.
    return Compositor(descricao, linhas, parar, provedor, progresso).executa();
}

}  // namespace virer::relatorios
