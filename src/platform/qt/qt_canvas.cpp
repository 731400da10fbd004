#include "platform/qt/qt_canvas.h"

#include "platform/os.h"
#include "platform/qt/qt_texts.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <stdexcept>

namespace valdore {

namespace {

// Dots per metre of the reference resolution.
constexpr int POINTS_PAR_METRE = static_cast<int>(PIXELS_PAR_POUCE / 0.0254 + 0.5);

const QImage& image_mesure() {
  static QImage image = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(POINTS_PAR_METRE);
    i.setDotsPerMeterY(POINTS_PAR_METRE);
    return i;
  }();
  return image;
}

}  // namespace

QColor vers_qcolor(Couleur c) {
  if (c == COULEUR_DEFAUT) return QColor();
  return QColor(rouge_de(c), vert_de(c), bleu_de(c));
}

QFont vers_qfont(const Police& p, double dpi_appareil) {
  QFont f(vers_qstring(famille_systeme(p.famille)));
  if (dpi_appareil <= 0) dpi_appareil = PIXELS_PAR_POUCE;
  f.setPointSizeF(std::max(1.0, p.taille) * PIXELS_PAR_POUCE / dpi_appareil);
  f.setBold(p.gras);
  f.setItalic(p.italique);
  f.setUnderline(p.souligne);
  f.setStrikeOut(p.barre);
  return f;
}

struct CanevasQt::PoliceFaite {
  PoliceFaite(const Police& p, double dpi, QPaintDevice* appareil)
      : police(p), qt(vers_qfont(p, dpi)), metriques(qt, appareil) {}
  Police police;  // its colour left out: the colour is the pen's
  QFont qt;
  QFontMetricsF metriques;
};

CanevasQt::CanevasQt(QPainter& peintre, double largeur, double hauteur)
    : p_(peintre), largeur_(largeur), hauteur_(hauteur) {
  dpi_ = p_.device() ? p_.device()->logicalDpiY() : PIXELS_PAR_POUCE;
  p_.setRenderHint(QPainter::TextAntialiasing, true);
}

CanevasQt::~CanevasQt() = default;

const CanevasQt::PoliceFaite& CanevasQt::police_faite() const {
  Police cle = police;
  cle.couleur = 0;
  if (derniere_ && derniere_->police == cle) return *derniere_;
  for (const auto& f : polices_)
    if (f->police == cle) return *(derniere_ = f.get());
  polices_.push_back(std::make_unique<PoliceFaite>(cle, dpi_, p_.device()));
  return *(derniere_ = polices_.back().get());
}

void CanevasQt::ecrire(double x, double y, const std::string& texte) {
  const QString t = vers_qstring(texte);
  const PoliceFaite& f = police_faite();
  if (brosse_pleine)
    p_.fillRect(QRectF(x, y, f.metriques.horizontalAdvance(t), f.metriques.height()),
                vers_qcolor(couleur_brosse));
  if (police_posee_ != &f) {
    p_.setFont(f.qt);
    police_posee_ = &f;
  }
  if (!pinceau_texte_pose_ || pinceau_texte_ != police.couleur) {
    p_.setPen(vers_qcolor(police.couleur));
    pinceau_texte_ = police.couleur;
    pinceau_texte_pose_ = true;
  }
  p_.drawText(QPointF(x, y + f.metriques.ascent()), t);
}

void CanevasQt::ligne(double x1, double y1, double x2, double y2) {
  pinceau_texte_pose_ = false;
  p_.setPen(QPen(vers_qcolor(couleur_pinceau), std::max(1, epaisseur_pinceau)));
  p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void CanevasQt::rectangle(const Rect& r) {
  const QRectF q(r.gauche, r.haut, r.largeur(), r.hauteur());
  if (brosse_pleine) p_.fillRect(q, vers_qcolor(couleur_brosse));
  const double e = std::max(1, epaisseur_pinceau);
  pinceau_texte_pose_ = false;
  p_.setPen(QPen(vers_qcolor(couleur_pinceau), e));
  p_.setBrush(Qt::NoBrush);
  // The frame lies inside the rectangle, as the desktop toolkit draws it.
  p_.drawRect(q.adjusted(e / 2, e / 2, -e / 2, -e / 2));
}

void CanevasQt::remplir(const Rect& r) {
  p_.fillRect(QRectF(r.gauche, r.haut, r.largeur(), r.hauteur()), vers_qcolor(couleur_brosse));
}

void CanevasQt::cadre(const Rect& r) {
  pinceau_texte_pose_ = false;
  p_.setPen(QPen(vers_qcolor(couleur_brosse), 1));
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(QRectF(r.gauche + 0.5, r.haut + 0.5, r.largeur() - 1, r.hauteur() - 1));
}

void CanevasQt::image(const Rect& r, const std::string& chemin) {
  // The last picture drawn is kept: a banner is drawn on every page.
  thread_local std::string dernier;
  thread_local QImage image;
  if (chemin != dernier) {
    image = QImage(vers_qstring(chemin));
    dernier = chemin;
  }
  if (image.isNull()) return;
  p_.drawImage(QRectF(r.gauche, r.haut, r.largeur(), r.hauteur()), image);
}

bool LecteurImagesQt::taille(const std::string& chemin, int& largeur, int& hauteur) const {
  QImageReader lecteur(vers_qstring(chemin));
  const QSize t = lecteur.size();
  if (!t.isValid() || t.isEmpty()) return false;
  largeur = t.width();
  hauteur = t.height();
  return true;
}

double CanevasQt::largeur_texte(const std::string& texte) const {
  return police_faite().metriques.horizontalAdvance(vers_qstring(texte));
}

double CanevasQt::hauteur_texte(const std::string&) const {
  return police_faite().metriques.height();
}

// The metrics of the last font asked (windows measure many texts in one font in a row).
// Kept for the whole run, never destroyed after the application's font database.
const QFontMetricsF& metriques(const Police& p) {
  thread_local Police derniere;
  thread_local QFontMetricsF* m = nullptr;
  if (!m || !(p == derniere)) {
    delete m;
    m = new QFontMetricsF(vers_qfont(p), &image_mesure());
    derniere = p;
  }
  return *m;
}

double MesureurTexteQt::largeur(const Police& p, const std::string& texte) const {
  return metriques(p).horizontalAdvance(vers_qstring(texte));
}

double MesureurTexteQt::hauteur(const Police& p) const { return metriques(p).height(); }

bool ecrire_png(const std::string& chemin, int largeur, int hauteur,
                const std::function<void(Canevas&)>& dessin) {
  if (largeur <= 0 || hauteur <= 0) return false;
  QImage image(largeur, hauteur, QImage::Format_ARGB32);
  image.setDotsPerMeterX(POINTS_PAR_METRE);
  image.setDotsPerMeterY(POINTS_PAR_METRE);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    CanevasQt c(p, largeur, hauteur);
    if (dessin) dessin(c);
  }
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  if (!image.save(&tampon, "PNG")) {
    noter_erreur_ecriture("the picture cannot be encoded");
    return false;
  }
  return ecrire_fichier_sur(
      chemin, std::string_view(octets.constData(), static_cast<size_t>(octets.size())));
}

DocumentPdf::DocumentPdf(const std::string& chemin, double largeur_cm, double hauteur_cm)
    : chemin_(chemin) {
  // QPdfWriter reports no error of its own: check first that the folder takes a new file
  // (the file itself is written whole at the end).
  const std::string dossier = dossier_de(chemin).empty() ? "." : dossier_de(chemin);
  if (!dossier_existe(dossier)) {
    noter_erreur_ecriture(texte_erreur_systeme(fichier_existe(dossier) ? ENOTDIR : ENOENT));
    return;
  }
  tampon_ = std::make_unique<QBuffer>();
  tampon_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(tampon_.get());
  writer_->setResolution(static_cast<int>(PIXELS_PAR_POUCE));
  writer_->setPageSize(QPageSize(QSizeF(largeur_cm * 10, hauteur_cm * 10), QPageSize::Millimeter));
  writer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  peintre_ = std::make_unique<QPainter>();
  if (!peintre_->begin(writer_.get())) {
    peintre_.reset();
    writer_.reset();
    return;
  }
  canevas_ =
      std::make_unique<CanevasQt>(*peintre_, cm_en_pixels(largeur_cm), cm_en_pixels(hauteur_cm));
}

DocumentPdf::~DocumentPdf() { terminer(); }

Canevas& DocumentPdf::canevas() {
  if (!canevas_) throw std::logic_error("the PDF document is not open");
  return *canevas_;
}

void DocumentPdf::nouvelle_page() {
  if (writer_) writer_->newPage();
}

bool DocumentPdf::terminer() {
  if (!peintre_) return false;
  canevas_.reset();
  bool ok = peintre_->end();
  peintre_.reset();
  writer_.reset();
  if (!ok) noter_erreur_ecriture("the PDF document cannot be completed");
  if (ok) {
    const QByteArray& octets = tampon_->data();
    ok = ecrire_fichier_sur(
        chemin_, std::string_view(octets.constData(), static_cast<size_t>(octets.size())));
  }
  tampon_.reset();
  return ok;
}

}  // namespace valdore
