/*
 * Draws and measures text, lines, frames and pictures through QPainter, with sizes given in
 * reference pixels whatever the device. A canvas borrows a painter that must outlive it, and
 * remembers which font and text pen it last set there, so any call that changes the pen has to
 * clear that memory. Measured fonts, rendered large texts and decoded pictures are kept in
 * most-recent-first caches, several of them per thread and shared by the canvases of that thread.
 * On top of the canvas sit a screen picture that repaints changed zones, a PNG writer and a PDF
 * document; the last two build their bytes in memory and write the file at the end.
 */
#include "platform/qt/qt_canvas.h"

#include "platform/os.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_texts.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>

namespace valdore {

namespace {

// Dots per metre of the reference resolution.
constexpr int POINTS_PAR_METRE = static_cast<int>(PIXELS_PAR_POUCE / 0.0254 + 0.5);

// A one-pixel picture that serves only to give font metrics a device at the reference resolution:
// 96 / 0.0254 is 3779.5 dots per metre, rounded to 3780.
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
  // Qt turns points into pixels with the device's resolution, so the size is scaled the other way
  // first. Size 12 at 192 dots per inch becomes 6 points, which Qt draws 6 * 192 / 72 = 16 pixels
  // high, as 12 points are at 96. The floor of 1 keeps the size positive, as setPointSizeF
  // requires.
  f.setPointSizeF(std::max(1.0, p.taille) * PIXELS_PAR_POUCE / dpi_appareil);
  f.setBold(p.gras);
  f.setItalic(p.italique);
  f.setUnderline(p.souligne);
  f.setStrikeOut(p.barre);
  return f;
}

// The members are initialised in the order they are declared, so `qt` must stay before
// `metriques`, which is built from it.
struct CanevasQt::PoliceFaite {
  PoliceFaite(const Police& p, double dpi, QPaintDevice* appareil)
      : police(p), qt(vers_qfont(p, dpi)), metriques(qt, appareil) {}
  Police police;  // its colour left out: the colour is the pen's
  QFont qt;
  QFontMetricsF metriques;
};

CanevasQt::CanevasQt(QPainter& peintre, double largeur, double hauteur)
    : p_(peintre), largeur_(largeur), hauteur_(hauteur) {
  // A painter that is not active has no device; the reference resolution then stands in.
  dpi_ = p_.device() ? p_.device()->logicalDpiY() : PIXELS_PAR_POUCE;
  p_.setRenderHint(QPainter::TextAntialiasing, true);
}

CanevasQt::~CanevasQt() = default;

// Looks up the current font, first in the entry used last, then in the whole list, and makes it
// when absent. Entries are held by pointer and stay until the canvas goes, so the addresses kept
// in `derniere_` and `police_posee_` survive the growth of the list.
const CanevasQt::PoliceFaite& CanevasQt::police_faite() const {
  Police cle = police;
  // One colour for every key, so the same font in red and in black shares one entry.
  cle.couleur = 0;
  if (derniere_ && derniere_->police == cle) return *derniere_;
  for (const auto& f : polices_)
    if (f->police == cle) return *(derniere_ = f.get());
  polices_.push_back(std::make_unique<PoliceFaite>(cle, dpi_, p_.device()));
  return *(derniere_ = polices_.back().get());
}

// Takes y as the top of the line; Qt wants the baseline, hence the ascent added when drawing. The
// background is filled before either way of drawing the text, and fillRect leaves the pen alone.
void CanevasQt::ecrire(double x, double y, const std::string& texte) {
  const QString t = vers_qstring(texte);
  const PoliceFaite& f = police_faite();
  if (brosse_pleine)
    p_.fillRect(QRectF(x, y, f.metriques.horizontalAdvance(t), f.metriques.height()),
                vers_qcolor(couleur_brosse));
  if (en_cache_ && ecrire_depuis_image(x, y, t)) return;
  if (police_posee_ != &f) {
    p_.setFont(f.qt);
    police_posee_ = &f;
  }
  // The colour alone does not tell whether the pen is still the text's: a line or a frame drawn in
  // between replaces it and clears the flag.
  if (!pinceau_texte_pose_ || pinceau_texte_ != police.couleur) {
    p_.setPen(vers_qcolor(police.couleur));
    pinceau_texte_ = police.couleur;
    pinceau_texte_pose_ = true;
  }
  p_.drawText(QPointF(x, y + f.metriques.ascent()), t);
}

namespace {

// A text drawn once on a transparent picture, in its font and colour, at the fraction of a
// pixel where its baseline starts; `origine` is where the picture goes relative to the
// baseline's whole pixel.
struct TexteDessine {
  QString texte, police;
  QRgb couleur = 0;
  QPointF fraction;
  double rapport = 1;
  QImage image;
  QPoint origine;
};

// The texts drawn lately, the latest first, within 24 MB of pictures.
std::vector<TexteDessine>& textes_dessines() {
  thread_local std::vector<TexteDessine> t;
  return t;
}

qint64 octets(const std::vector<TexteDessine>& t) {
  qint64 n = 0;
  for (const TexteDessine& d : t) n += d.image.sizeInBytes();
  return n;
}

}  // namespace

// Draws the text from a kept picture, making it on first use. Returns false, with nothing drawn,
// for fonts under 48 pixels high or a target that is not raster; the caller then draws the text
// directly.
bool CanevasQt::ecrire_depuis_image(double x, double y, const QString& t) {
  const PoliceFaite& f = police_faite();
  if (f.metriques.height() < 48 || !p_.device() || p_.paintEngine()->type() != QPaintEngine::Raster)
    return false;
  const QPointF base(x, y + f.metriques.ascent());
  const QPoint entier(int(std::floor(base.x())), int(std::floor(base.y())));
  // The position within the pixel is rounded to sixteenths, so that nearly equal positions share a
  // picture: a baseline at x = 10.30 gives the whole pixel 10 and the fraction 5/16 = 0.3125. A
  // fraction may round up to 1, which only shifts the glyphs inside the picture's margin.
  const QPointF fraction(std::round((base.x() - entier.x()) * 16) / 16,
                         std::round((base.y() - entier.y()) * 16) / 16);
  const QRgb couleur = vers_qcolor(police.couleur).rgba();
  const double rapport = p_.device()->devicePixelRatioF();
  const QString cle = f.qt.key();
  auto& textes = textes_dessines();
  auto it = std::find_if(textes.begin(), textes.end(), [&](const TexteDessine& d) {
    return d.texte == t && d.police == cle && d.couleur == couleur && d.fraction == fraction &&
           d.rapport == rapport;
  });
  if (it == textes.end()) {
    // The glyphs' box, with room for what antialiasing and slanted letters reach past it.
    const QRect boite = f.metriques.boundingRect(t).toAlignedRect().adjusted(-3, -3, 3, 3);
    TexteDessine d{t, cle, couleur, fraction, rapport, QImage(), boite.topLeft()};
    d.image = QImage(
        QSize(int(std::ceil(boite.width() * rapport)), int(std::ceil(boite.height() * rapport))),
        QImage::Format_ARGB32_Premultiplied);
    d.image.setDevicePixelRatio(rapport);
    // The picture takes the resolution of the target, otherwise the font's point size would give
    // glyphs of another size.
    d.image.setDotsPerMeterX(int(dpi_ / 0.0254 + 0.5));
    d.image.setDotsPerMeterY(int(dpi_ / 0.0254 + 0.5));
    d.image.fill(Qt::transparent);
    {
      QPainter ip(&d.image);
      ip.setRenderHint(QPainter::TextAntialiasing, true);
      ip.setFont(f.qt);
      ip.setPen(QColor::fromRgba(couleur));
      // The box is relative to the baseline's start, so its corner is subtracted here and added
      // back when the picture is placed. With a corner at x = -3 and a fraction of 0.3125, the
      // text starts at 3.3125 in the picture, which goes to 10 - 3 = 7: the text lands at 10.3125.
      ip.drawText(fraction - QPointF(boite.topLeft()), t);
    }
    // The oldest pictures then go until the total fits, but the new one stays even if it is over
    // the limit alone, since it is about to be drawn.
    textes.insert(textes.begin(), std::move(d));
    while (textes.size() > 1 && octets(textes) > 24 * 1024 * 1024) textes.pop_back();
    // The insertion invalidated the iterator, so it is taken again from the front.
    it = textes.begin();
  } else if (it != textes.begin()) {
    std::rotate(textes.begin(), it, it + 1);
    it = textes.begin();
  }
  p_.drawImage(entier + it->origine, it->image);
  return true;
}

void CanevasQt::ligne(double x1, double y1, double x2, double y2) {
  // The pen is about to change: the next text must set its own again.
  pinceau_texte_pose_ = false;
  p_.setPen(QPen(vers_qcolor(couleur_pinceau), std::max(1, epaisseur_pinceau)));
  p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void CanevasQt::rectangle(const Rect& r) {
  const QRectF q(r.gauche, r.haut, r.largeur(), r.hauteur());
  if (brosse_pleine) p_.fillRect(q, vers_qcolor(couleur_brosse));
  // Half the pen's width is the inset that keeps the stroke inside: a pen of 3 on an edge at 0 is
  // centred on 1.5 and covers 0 to 3.
  const double e = std::max(1, epaisseur_pinceau);
  pinceau_texte_pose_ = false;
  p_.setPen(QPen(vers_qcolor(couleur_pinceau), e));
  p_.setBrush(Qt::NoBrush);
  // The frame lies inside the rectangle, as the desktop toolkit draws it.
  p_.drawRect(q.adjusted(e / 2, e / 2, -e / 2, -e / 2));
}

// Fills with the brush colour whether or not `brosse_pleine` is set, and leaves the text's pen in
// place.
void CanevasQt::remplir(const Rect& r) {
  p_.fillRect(QRectF(r.gauche, r.haut, r.largeur(), r.hauteur()), vers_qcolor(couleur_brosse));
}

void CanevasQt::cadre(const Rect& r) {
  pinceau_texte_pose_ = false;
  p_.setPen(QPen(vers_qcolor(couleur_brosse), 1));
  p_.setBrush(Qt::NoBrush);
  // The one-pixel pen is centred on the middle of the border pixels: for a rectangle from 0 to 10
  // the path runs from 0.5 to 9.5 and covers pixels 0 and 9.
  p_.drawRect(QRectF(r.gauche + 0.5, r.haut + 0.5, r.largeur() - 1, r.hauteur() - 1));
}

namespace {

// The pictures read lately, each with the size and time of its file when read: a screen draws
// the same flags and photos on every frame, a document its banner on every page. A file
// changed since is read again; the oldest goes past eight.
struct ImageLue {
  std::string chemin;
  qint64 octets = -1;
  QDateTime modification;
  QImage image;
  QImage etiree;  // the last stretched copy drawn
};

// Returns the entry moved to the front. The reference holds only until the next call on the same
// thread, which may shift or replace the entries. A missing file is kept too, with size -1 and a
// null picture, and is read once it appears.
ImageLue& image_lue(const std::string& chemin) {
  thread_local std::vector<ImageLue> lues;
  const QFileInfo info(vers_qstring(chemin));
  const qint64 octets = info.exists() ? info.size() : -1;
  const QDateTime modification = info.exists() ? info.lastModified() : QDateTime();
  for (size_t i = 0; i < lues.size(); ++i)
    if (lues[i].chemin == chemin) {
      // Replacing the whole entry also drops the stretched copy made from the old picture.
      if (lues[i].octets != octets || lues[i].modification != modification)
        lues[i] = ImageLue{chemin, octets, modification, QImage(vers_qstring(chemin))};
      if (i > 0) std::rotate(lues.begin(), lues.begin() + long(i), lues.begin() + long(i) + 1);
      return lues.front();
    }
  if (lues.size() >= 8) lues.pop_back();
  lues.insert(lues.begin(), ImageLue{chemin, octets, modification, QImage(vers_qstring(chemin))});
  return lues.front();
}

}  // namespace

void CanevasQt::image(const Rect& r, const std::string& chemin) {
  // A picture decoded at this size on the decoder's worker: a copy of its pixels.
  if (const DecodeurImagesQt* d = decodeur_qt()) {
    const QRect entiere = QRectF(r.gauche, r.haut, r.largeur(), r.hauteur()).toRect();
    if (const std::optional<QImage> preparee =
            d->image_preparee(chemin, entiere.width(), entiere.height()))
      return p_.drawImage(entiere.topLeft(), *preparee);
  }
  ImageLue& lue = image_lue(chemin);
  if (lue.image.isNull()) return;
  const QRectF cible(r.gauche, r.haut, r.largeur(), r.hauteur());
  const QRect entiere = cible.toRect();
  // The stretched copy is used only where it maps pixel for pixel: a target on whole pixels, a
  // device ratio of 1 and caching turned on. Otherwise the painter stretches the picture itself.
  if (!en_cache_ || QRectF(entiere) != cible || p_.device()->devicePixelRatioF() != 1.0 ||
      entiere.isEmpty())
    return p_.drawImage(cible, lue.image);
  if (lue.etiree.size() != entiere.size())
    lue.etiree = lue.image.scaled(entiere.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  p_.drawImage(entiere.topLeft(), lue.etiree);
}

QRegion EcranEnCacheQt::mettre_a_jour(const std::vector<TraceDessin>& traces, int largeur,
                                      int hauteur, double rapport_pixels) {
  const QSize taille(int(std::lround(largeur * rapport_pixels)),
                     int(std::lround(hauteur * rapport_pixels)));
  QRegion zone;
  std::vector<Rect> zones;
  // A new size or ratio makes the old pixels useless: the picture starts again in white and the
  // whole surface becomes the zone to paint.
  if (image_.size() != taille || image_.devicePixelRatio() != rapport_pixels) {
    image_ = QImage(taille, QImage::Format_RGB32);
    image_.setDevicePixelRatio(rapport_pixels);
    image_.fill(Qt::white);
    zones.push_back(Rect{0, 0, double(largeur), double(hauteur)});
  } else {
    zones = zones_changees(precedentes_, traces);
  }
  if (zones.empty()) return zone;
  // Rounded outwards, and a QRect made from two points includes both: a zone from 10.2 to 19.5
  // covers pixels 10 to 20.
  for (const Rect& z : zones)
    zone += QRect(QPoint(int(std::floor(z.gauche)), int(std::floor(z.haut))),
                  QPoint(int(std::ceil(z.droite)), int(std::ceil(z.bas))));
  zone &= QRect(0, 0, largeur, hauteur);
  {
    // The block ends the painter before the picture is handed out; the canvas, declared after it,
    // goes first.
    QPainter p(&image_);
    p.setClipRegion(zone);
    CanevasQt c(p, largeur, hauteur);
    c.fixer_dessin_en_cache(true);
    rejouer_zones(traces, zones, c);
  }
  precedentes_ = traces;
  return zone;
}

// Asks the reader for the size without loading the picture. On failure the two outputs keep their
// values.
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

// The height is that of a line in the current font, so the text does not count.
double CanevasQt::hauteur_texte(const std::string&) const {
  return police_faite().metriques.height();
}

// The metrics of the last fonts asked (windows and pages measure their texts in a few fonts
// in turn: regular, bold, title). Kept for the whole run, never destroyed after the
// application's font database.
const QFontMetricsF& metriques(const Police& p) {
  constexpr size_t GARDEES = 8;
  struct Faite {
    Police police;
    QFontMetricsF* m;
  };
  // Never destroyed, as the metrics it holds.
  thread_local std::vector<Faite>& faites = *new std::vector<Faite>;
  // The colour changes no measure.
  Police cle = p;
  cle.couleur = couleurs::noir;
  for (size_t i = 0; i < faites.size(); ++i) {
    if (!(faites[i].police == cle)) continue;
    // The latest in front: the next text is most often in the same font.
    if (i > 0)
      std::rotate(faites.begin(), faites.begin() + static_cast<std::ptrdiff_t>(i),
                  faites.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return *faites.front().m;
  }
  if (faites.size() == GARDEES) {
    // The entries hold bare pointers so that reordering moves no metrics; the one pushed out must
    // therefore be freed by hand. A reference returned earlier for that font ends here.
    delete faites.back().m;
    faites.pop_back();
  }
  faites.insert(faites.begin(), Faite{cle, new QFontMetricsF(vers_qfont(cle), &image_mesure())});
  return *faites.front().m;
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
    // The painter must be finished before the picture is encoded, hence the block.
    QPainter p(&image);
    CanevasQt c(p, largeur, hauteur);
    if (dessin) dessin(c);
  }
  // Encoded in memory first: a failed encoding leaves the file on disk untouched.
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
    // Tells a path whose folder is really a file from a folder that does not exist. Returning here
    // leaves the canvas null, which is what `ouvert` reports.
    noter_erreur_ecriture(texte_erreur_systeme(fichier_existe(dossier) ? ENOTDIR : ENOENT));
    return;
  }
  tampon_ = std::make_unique<QBuffer>();
  tampon_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(tampon_.get());
  // At the reference resolution one unit of the writer is one reference pixel, so the canvas needs
  // no scaling: a page 21 cm wide is 21 / 2.54 * 96, about 794 units.
  writer_->setResolution(static_cast<int>(PIXELS_PAR_POUCE));
  writer_->setPageSize(QPageSize(QSizeF(largeur_cm * 10, hauteur_cm * 10), QPageSize::Millimeter));
  writer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  peintre_ = std::make_unique<QPainter>();
  if (!peintre_->begin(writer_.get())) {
    // The painter goes before the device it was given. With no painter left, `terminer` returns
    // false and writes nothing.
    peintre_.reset();
    writer_.reset();
    return;
  }
  canevas_ =
      std::make_unique<CanevasQt>(*peintre_, cm_en_pixels(largeur_cm), cm_en_pixels(hauteur_cm));
}

// Writes the document if `terminer` was not called; the result is then lost, so a caller who needs
// it must call `terminer` first.
DocumentPdf::~DocumentPdf() { terminer(); }

Canevas& DocumentPdf::canevas() {
  if (!canevas_) throw std::logic_error("the PDF document is not open");
  return *canevas_;
}

// The first page is already open once the painter has begun, so this is called between pages, not
// before the first.
void DocumentPdf::nouvelle_page() {
  if (writer_) writer_->newPage();
}

// Takes things down from the top: the canvas, which refers to the painter, then the painter, whose
// end completes the PDF in the buffer, then the writer. A second call finds no painter and returns
// false, even if the first succeeded.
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
  // Released last, since the bytes being written are the buffer's own.
  tampon_.reset();
  return ok;
}

}  // namespace valdore
