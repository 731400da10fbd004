// The documents: layout and page count of the general ranking on 8 columns at 400, 1,600 and
// 4,000 fencers, the page moves (first to last page, one page forward) against drawing the
// first page alone (a move costs one page, whatever the ranking's length), the column check,
// the PDF and PNG writers against a plain QPainter program drawing the same cells into the
// same kind of file, a PDF of 150 pages of lists (its peak resident size reported), and the
// same 150-page list laid out twice (the second must match the first).
#include "competition/current_competition.h"
#include "dictionary/data_dictionary.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_services.h"
#include "support/language_setup.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace valdore {
namespace {

// The peak resident size of the process in MB (VmHWM).
double pic_memoire_mo() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::atof(ligne.c_str() + 6) / 1024.0;
  return 0;
}

// A competition of 400 ranked fencers in 20 clubs, kept for the run.
struct Banc {
  Banc() {
    static int argc = 1;
    static char nom[] = "bench_documents";
    static char* argv[] = {nom, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    installer_mesureur_qt();
    essai::preparer_langage_et_textes();
    dictionnaire_integre(SorteCompetition::individuelle)->installer();
    Alo* c = creer_objet();
    put_prop(c, StrToSym("individuelle"), StrToSym("type_compe"));
    put_prop(c, StrToChaine("Championnat de Valdore"), StrToSym("titre1"));
    put_prop(c, StrToChaine("Epee dames"), StrToSym("titre2"));
    setqq(StrToSym("ma_competition"), c);
    installer_services_entites();
    installer_documents();
    clubs = std::make_unique<TFicheEntites>(StrToSym("club"));
    tireurs = std::make_unique<TFicheEntites>(StrToSym("tireur"));
    std::vector<Alo*> c_;
    for (int i = 0; i < 20; ++i) {
      Alo* e = StrToAlo("{[nom \"Club " + std::to_string(i) + "\"]}");
      put_prop(e, StrToSym("club"), sym_classe());
      clubs->inserer_ligne(e);
      c_.push_back(e);
    }
    for (int i = 1; i <= 4000; ++i) {
      Alo* e =
          StrToAlo("{[nom \"NOM" + std::to_string(i) +
                   "\"] [prenom \"Prenom\"] [presence present] [serie " + std::to_string(i) + "]}");
      put_prop(e, StrToSym("tireur"), sym_classe());
      put_prop(e, IntToEnt(i), sym_cle());
      put_prop(e, IntToEnt(i), StrToSym("rang"));
      put_prop(e, c_[static_cast<size_t>(i) % 20], StrToSym("club1"));
      tireurs->inserer_ligne(e);
      rangs.push_back(e);
    }
    modele = creer_objet();
    incr_compte(modele);
    put_prop(modele, StrToSym("general_ranking"), StrToSym("type"));
    put_prop(modele, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(modele, StrToSym("champs_clas"), StrToSym("champs"));
    put_prop(modele, StrToAlo("(marge_gche rang nomprenom club1 ligue1 nation1 serie marge_dte)"),
             StrToSym("champs_info_select"));
    put_prop(modele, StrToSym("grille"), StrToSym("grille"));
  }
  // The general ranking of the first n fencers.
  void ouvrir(int n) {
    Alo* p = creer_objet();
    incr_compte(p);
    put_prop(p, premiers(n), StrToSym("les_entites_a_imp"));
    moteur_documents().document(modele, p);
    dereferencer(parametres);
    parametres = p;
  }
  // A new list of the first n fencers.
  Alo* premiers(int n) const {
    Alo* l = nullptr;
    for (int i = std::min(n, static_cast<int>(rangs.size())) - 1; i >= 0; --i)
      l = cons(rangs[static_cast<size_t>(i)], l);
    return l;
  }
  std::unique_ptr<TFicheEntites> clubs, tireurs;
  std::vector<Alo*> rangs;
  Alo* modele = nullptr;
  Alo* parametres = nullptr;
};

Banc& banc() {
  static Banc* b = new Banc;
  return *b;
}

using Horloge = std::chrono::steady_clock;
double ms_depuis(Horloge::time_point t) {
  return std::chrono::duration<double, std::milli>(Horloge::now() - t).count();
}

// The project's time and its reference's, each the median of the runs, and their ratio.
void rapporter(benchmark::State& etat, std::vector<double> projet, std::vector<double> reference) {
  auto mediane = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double p = mediane(projet), r = mediane(reference);
  etat.counters["ms_valdore"] = p;
  etat.counters["ms_reference"] = r;
  etat.counters["rapport"] = r > 0 ? p / r : 0;
}

// The first page drawn alone (from the start of the rows): what any page move should cost.
double ms_premiere_page_seule(MoteurDocument& m) {
  const auto t = Horloge::now();
  m.page_affichee = -1;
  m.page_a_imp = 1;
  m.montrer_page(false);
  return ms_depuis(t);
}

void BM_MiseEnPageClassementGeneral(benchmark::State& etat) {
  Banc& b = banc();
  for (auto _ : etat) b.ouvrir(static_cast<int>(etat.range(0)));
  etat.counters["pages"] = moteur_documents().nbpages;
}
BENCHMARK(BM_MiseEnPageClassementGeneral)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// From the first page to the last, against the first page drawn alone.
void BM_PremiereADernierePage(benchmark::State& etat) {
  Banc& b = banc();
  b.ouvrir(static_cast<int>(etat.range(0)));
  MoteurDocument& m = moteur_documents();
  std::vector<double> projet, reference;
  for (auto _ : etat) {
    reference.push_back(ms_premiere_page_seule(m));
    m.premiere();
    const auto t = Horloge::now();
    m.derniere();
    projet.push_back(ms_depuis(t));
  }
  etat.counters["pages"] = m.page_affichee;
  rapporter(etat, projet, reference);
}
BENCHMARK(BM_PremiereADernierePage)->Arg(400)->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

// One page forward, against the first page drawn alone.
void BM_PageSuivante(benchmark::State& etat) {
  Banc& b = banc();
  b.ouvrir(static_cast<int>(etat.range(0)));
  MoteurDocument& m = moteur_documents();
  std::vector<double> projet, reference;
  for (auto _ : etat) {
    if (!m.suite_liste) m.premiere();
    reference.push_back(ms_premiere_page_seule(m));
    m.page_a_imp = std::max(1, m.page_affichee - 1);
    m.page_affichee = -1;
    m.montrer_page(false);
    const auto t = Horloge::now();
    m.suivante();
    projet.push_back(ms_depuis(t));
  }
  rapporter(etat, projet, reference);
}
BENCHMARK(BM_PageSuivante)->Arg(400)->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_PageAvecVerificationDesColonnes400(benchmark::State& etat) {
  Banc& b = banc();
  b.ouvrir(400);
  MoteurDocument& m = moteur_documents();
  for (auto _ : etat) {
    m.ajuster_colonnes_demande = true;
    m.page_affichee = -1;
    m.page_a_imp = 1;
    m.montrer_page(false);
  }
}
BENCHMARK(BM_PageAvecVerificationDesColonnes400)->Unit(benchmark::kMillisecond);

// ---- The PDF and PNG writers against a plain QPainter program drawing the same cells ----

// The pages of the document as drawn for a file (recorded), the screen's layout back after.
std::vector<std::vector<TraceDessin>> pages_enregistrees(MoteurDocument& m) {
  SurfaceEnregistree s(m.paysage ? 29.7 : 21.0, m.paysage ? 21.0 : 29.7);
  m.imprimer_pages(s, 1, -1);
  std::vector<std::vector<TraceDessin>> pages;
  for (const auto& p : s.pages()) pages.push_back(p->traces());
  m.reinitialise();
  return pages;
}

// The plain program: one QFont and its metrics made per font of the document, each text
// and rule drawn with the painter as it stands.
struct PeintreSimple {
  explicit PeintreSimple(QPainter& p) : p_(p) {}
  void dessiner(const std::vector<TraceDessin>& page) {
    for (const TraceDessin& t : page) {
      switch (t.genre) {
        case TraceDessin::Genre::texte: {
          auto& f = police(t.police);
          if (&f != posee_) {
            p_.setFont(f.first);
            posee_ = &f;
          }
          p_.setPen(QColor(rouge_de(t.police.couleur), vert_de(t.police.couleur),
                           bleu_de(t.police.couleur)));
          p_.drawText(QPointF(t.rect.gauche, t.rect.haut + f.second.ascent()),
                      QString::fromLatin1(t.texte.c_str()));
          break;
        }
        case TraceDessin::Genre::ligne:
          p_.setPen(QPen(QColor(rouge_de(t.pinceau), vert_de(t.pinceau), bleu_de(t.pinceau)),
                         std::max(1, t.epaisseur)));
          p_.drawLine(QPointF(t.rect.gauche, t.rect.haut), QPointF(t.rect.droite, t.rect.bas));
          break;
        case TraceDessin::Genre::remplissage:
          p_.fillRect(QRectF(t.rect.gauche, t.rect.haut, t.rect.largeur(), t.rect.hauteur()),
                      QColor(rouge_de(t.brosse), vert_de(t.brosse), bleu_de(t.brosse)));
          break;
        case TraceDessin::Genre::rectangle:
        case TraceDessin::Genre::cadre:
          p_.setPen(QPen(QColor(rouge_de(t.pinceau), vert_de(t.pinceau), bleu_de(t.pinceau)), 1));
          p_.setBrush(Qt::NoBrush);
          p_.drawRect(QRectF(t.rect.gauche, t.rect.haut, t.rect.largeur(), t.rect.hauteur()));
          break;
        case TraceDessin::Genre::image:
          break;
      }
    }
  }
  std::pair<QFont, QFontMetricsF>& police(const Police& p) {
    for (auto& [cle, f] : polices_)
      if (cle.famille == p.famille && cle.taille == p.taille && cle.gras == p.gras &&
          cle.italique == p.italique)
        return *f;
    QFont f(QString::fromStdString(famille_systeme(p.famille)));
    f.setPointSizeF(p.taille * PIXELS_PAR_POUCE / p_.device()->logicalDpiY());
    f.setBold(p.gras);
    f.setItalic(p.italique);
    polices_.emplace_back(
        p, std::make_unique<std::pair<QFont, QFontMetricsF>>(f, QFontMetricsF(f, p_.device())));
    return *polices_.back().second;
  }
  QPainter& p_;
  std::vector<std::pair<Police, std::unique_ptr<std::pair<QFont, QFontMetricsF>>>> polices_;
  const std::pair<QFont, QFontMetricsF>* posee_ = nullptr;
};

bool ecrire_octets(const std::string& chemin, const QByteArray& octets) {
  std::ofstream f(chemin, std::ios::binary);
  f.write(octets.constData(), octets.size());
  return static_cast<bool>(f);
}

// The reference PDF: the same pages on a QPdfWriter of the same size and resolution.
bool pdf_reference(const std::vector<std::vector<TraceDessin>>& pages, const std::string& chemin,
                   bool paysage) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  {
    QPdfWriter w(&tampon);
    w.setResolution(static_cast<int>(PIXELS_PAR_POUCE));
    w.setPageSize(
        QPageSize(QSizeF(paysage ? 297 : 210, paysage ? 210 : 297), QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&w);
    PeintreSimple s(p);
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) w.newPage();
      s.dessiner(pages[i]);
    }
  }
  return ecrire_octets(chemin, tampon.data());
}

std::string fichier_temporaire(const char* extension) {
  return (std::filesystem::temp_directory_path() /
          ("valdore_bench_" + std::to_string(::getpid()) + extension))
      .string();
}

void BM_PdfClassementGeneral(benchmark::State& etat) {
  Banc& b = banc();
  installer_service_impression(&impression_qt());
  b.ouvrir(static_cast<int>(etat.range(0)));
  MoteurDocument& m = moteur_documents();
  const std::vector<std::vector<TraceDessin>> pages = pages_enregistrees(m);
  const std::string chemin = fichier_temporaire(".pdf"),
                    chemin_ref = fichier_temporaire("_ref.pdf");
  std::vector<double> projet, reference, mise_en_page;
  for (auto _ : etat) {
    auto t = Horloge::now();
    if (!m.ecrire_pdf(chemin)) etat.SkipWithError("the PDF was not written");
    projet.push_back(ms_depuis(t));
    t = Horloge::now();
    if (!pdf_reference(pages, chemin_ref, m.paysage))
      etat.SkipWithError("the reference PDF was not written");
    reference.push_back(ms_depuis(t));
    // The reference draws pages already laid out: the layout itself (every page laid out and
    // recorded, nothing drawn) is timed apart, so that the ratio with it counted is shown too.
    t = Horloge::now();
    (void)pages_enregistrees(m);
    mise_en_page.push_back(ms_depuis(t));
  }
  etat.counters["pages"] = static_cast<double>(pages.size());
  rapporter(etat, projet, reference);
  std::sort(mise_en_page.begin(), mise_en_page.end());
  const double mp = mise_en_page.empty() ? 0.0 : mise_en_page[mise_en_page.size() / 2];
  etat.counters["ms_mise_en_page"] = mp;
  const double r = etat.counters["ms_reference"];
  etat.counters["rapport_mise_en_page_comprise"] =
      r + mp > 0 ? etat.counters["ms_valdore"] / (r + mp) : 0;
  std::filesystem::remove(chemin);
  std::filesystem::remove(chemin_ref);
  installer_service_impression(nullptr);
}
BENCHMARK(BM_PdfClassementGeneral)->Arg(400)->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

// The last page as PNG, against the plain program drawing its cells on a QImage saved as PNG.
void BM_PngDernierePage(benchmark::State& etat) {
  Banc& b = banc();
  installer_service_impression(&impression_qt());
  b.ouvrir(static_cast<int>(etat.range(0)));
  MoteurDocument& m = moteur_documents();
  const std::vector<std::vector<TraceDessin>> pages = pages_enregistrees(m);
  const int derniere = m.nbpages;
  const std::string chemin = fichier_temporaire(".png"),
                    chemin_ref = fichier_temporaire("_ref.png");
  std::vector<double> projet, reference;
  for (auto _ : etat) {
    m.premiere();
    auto t = Horloge::now();
    if (!m.ecrire_png(chemin, derniere)) etat.SkipWithError("the PNG was not written");
    projet.push_back(ms_depuis(t));
    t = Horloge::now();
    QImage image(m.largeur_image(), m.hauteur_image(), QImage::Format_ARGB32);
    const int ppm = static_cast<int>(PIXELS_PAR_POUCE / 0.0254 + 0.5);
    image.setDotsPerMeterX(ppm);
    image.setDotsPerMeterY(ppm);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      PeintreSimple s(p);
      s.dessiner(pages.back());
    }
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    ecrire_octets(chemin_ref, octets);
    reference.push_back(ms_depuis(t));
  }
  rapporter(etat, projet, reference);
  std::filesystem::remove(chemin);
  std::filesystem::remove(chemin_ref);
  installer_service_impression(nullptr);
}
BENCHMARK(BM_PngDernierePage)->Arg(400)->Arg(1600)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_Pdf150Pages(benchmark::State& etat) {
  Banc& b = banc();
  installer_service_impression(&impression_qt());
  // 150 pages of lists: the first 400 fencers over and over.
  Alo* lignes = nullptr;
  for (int i = 0; i < 19; ++i) lignes = nconc(lignes, banc().premiers(400));
  Alo* p = creer_objet();
  incr_compte(p);
  put_prop(p, lignes, StrToSym("les_entites_a_imp"));
  Alo* m = creer_objet();
  incr_compte(m);
  put_prop(m, StrToSym("list"), StrToSym("type"));
  put_prop(m, StrToSym("tireur"), StrToSym("classedebase"));
  put_prop(m, StrToSym("champs_doc"), StrToSym("champs"));
  put_prop(m, StrToAlo("(marge_gche nomprenom club1 presence serie marge_dte)"),
           StrToSym("champs_info_select"));
  moteur_documents().document(m, p);
  const std::string chemin = (std::filesystem::temp_directory_path() /
                              ("valdore_bench_" + std::to_string(::getpid()) + ".pdf"))
                                 .string();
  for (auto _ : etat)
    if (!moteur_documents().ecrire_pdf(chemin)) etat.SkipWithError("the PDF was not written");
  etat.counters["pages"] = moteur_documents().nbpages;
  etat.counters["peak_MB"] = pic_memoire_mo();
  std::filesystem::remove(chemin);
  installer_service_impression(nullptr);
  moteur_documents().liberer_donnees();
  dereferencer(m);
  dereferencer(p);
  (void)b;
}
BENCHMARK(BM_Pdf150Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 150-page list laid out, freed with its rows and parameters, then made and laid out
// again: both layouts must give the same pages (a document starts from its own state).
void BM_MemeListeDeuxFois(benchmark::State& etat) {
  banc();
  auto une_fois = [] {
    Alo* lignes = nullptr;
    for (int i = 0; i < 19; ++i) lignes = nconc(lignes, banc().premiers(400));
    Alo* p = creer_objet();
    incr_compte(p);
    put_prop(p, lignes, StrToSym("les_entites_a_imp"));
    Alo* m = creer_objet();
    incr_compte(m);
    put_prop(m, StrToSym("list"), StrToSym("type"));
    put_prop(m, StrToSym("tireur"), StrToSym("classedebase"));
    put_prop(m, StrToSym("champs_doc"), StrToSym("champs"));
    put_prop(m, StrToAlo("(marge_gche nomprenom club1 presence serie marge_dte)"),
             StrToSym("champs_info_select"));
    moteur_documents().document(m, p);
    const int pages = moteur_documents().nbpages;
    moteur_documents().liberer_donnees();
    dereferencer(m);
    dereferencer(p);
    return pages;
  };
  int premiere = 0, seconde = 0;
  for (auto _ : etat) {
    premiere = une_fois();
    seconde = une_fois();
    if (premiere != seconde)
      etat.SkipWithError("the second layout of the same list differs from the first");
  }
  etat.counters["pages_1"] = premiere;
  etat.counters["pages_2"] = seconde;
}
BENCHMARK(BM_MemeListeDeuxFois)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace valdore
