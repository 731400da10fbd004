#include "tables/windows/bracket_image.h"

#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "tables/formula_access.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "ui/drawing_helpers.h"

#include <algorithm>

namespace valdore {

namespace {

constexpr Couleur VERT_CLAIR = couleur_rvb(144, 233, 135);
constexpr Couleur ORANGE = couleur_rvb(255, 128, 0);
constexpr Couleur AQUA = couleur_rvb(0, 255, 255);
constexpr Couleur ARGENT = couleur_rvb(192, 192, 192);
constexpr Couleur BLANC = couleur_rvb(255, 255, 255);
constexpr Couleur BLEU = couleur_rvb(0, 0, 255);
constexpr Couleur FUCHSIA = couleur_rvb(255, 0, 255);
constexpr Couleur JAUNE = couleur_rvb(255, 255, 0);
constexpr Couleur NOIR = couleur_rvb(0, 0, 0);
constexpr Couleur GRIS = couleur_rvb(128, 128, 128);

// The sizes of the icons' pictures (those the drawing does not state are ours).
constexpr int L_FLECHE = 12, L_MENU = 16, L_AJUSTER = 31, L_CADENAS = 12, H_CADENAS = 12;

long long& temps_total() {
  static long long t = 0;
  return t;
}

// The data of one table of the series.
struct Colonne {
  Alo* nom = nullptr;
  Alo* tableau = nullptr;
  Alo* etat = nullptr;
  std::vector<Alo*> matchs;
};

bool est_vide(const Colonne& c) { return !c.etat || c.etat == sym("vide"); }
bool est_termine(const Colonne& c) { return c.etat == sym("termine"); }
int prop_entier(Alo* o, const char* n) { return get_prop_entier(o, sym(n)); }

bool match_reel(Alo* liste) {
  return est_competiteur(nieme(liste, M_TIREUR1)) && est_competiteur(nieme(liste, M_TIREUR2));
}

// The drawing of one series: a recording canvas and the sizes of the image.
class Dessin {
 public:
  Dessin(ImageSuite& image, const OptionsImage& o) : image_(image), o_(o), c_(1, 1) {
    c_.police = o.police;
    c_.brosse_pleine = false;
    h_ = std::max(1, static_cast<int>(c_.hauteur_texte("Ap")));
    const int genre = o.niveau_affiliation == 1 ? 1 : o.niveau_affiliation == 3 ? 3 : 2;
    w_ = static_cast<int>(c_.largeur_texte(nom_type(genre))) * 4 / 5 + 6;
    s_ = 2 * h_ + 3;
    Police titre = o.police;
    titre.taille += 2;
    titre.gras = true;
    c_.police = titre;
    h_titre_ = std::max(1, static_cast<int>(c_.hauteur_texte("Ap")));
    c_.police = o.police;
  }

  int W() const { return w_; }
  int h() const { return h_; }
  int S() const { return s_; }
  int hauteur_ligne_titre() const { return h_titre_; }

  int hauteur_titre(const Colonne& col) {
    Police p = c_.police;
    c_.police.taille += 2;
    c_.police.gras = true;
    const bool une = c_.largeur_texte(nom_phase_tableau(col.nom) + " - 100% - 100%") < w_ - 12;
    c_.police = p;
    return une ? 3 * h_titre_ / 2 : 5 * h_titre_ / 2;
  }

  void remplir(int x1, int y1, int x2, int y2, Couleur c) {
    c_.couleur_brosse = c;
    c_.remplir({double(x1), double(y1), double(x2), double(y2)});
  }
  void ligne(int x1, int y1, int x2, int y2) {
    c_.couleur_pinceau = NOIR;
    c_.epaisseur_pinceau = 1;
    c_.ligne(x1, y1, x2, y2);
  }
  void cadre(int x1, int y1, int x2, int y2, Couleur c) {
    c_.couleur_brosse = c;
    c_.cadre({double(x1), double(y1), double(x2), double(y2)});
  }
  // Writes the text cut at its end until it fits the width; its width.
  int ecrire_ajuste(int x, int y, int largeur, std::string t) {
    if (largeur <= 0 || t.empty()) return 0;
    int l = static_cast<int>(c_.largeur_texte(t));
    if (l > largeur) {
      // The longest start that fits, found by halving.
      size_t bas = 0, haut = t.size();
      while (bas < haut) {
        const size_t m = (bas + haut + 1) / 2;
        if (c_.largeur_texte(t.substr(0, m)) <= largeur)
          bas = m;
        else
          haut = m - 1;
      }
      t = t.substr(0, bas);
      l = static_cast<int>(c_.largeur_texte(t));
    }
    if (!t.empty()) c_.ecrire(x, y, t);
    return l;
  }
  void ecrire(int x, int y, const std::string& t) { c_.ecrire(x, y, t); }
  int largeur_texte(const std::string& t) const { return static_cast<int>(c_.largeur_texte(t)); }
  Police& police() { return c_.police; }
  void police_normale() { c_.police = o_.police; }

  // A picture of an icon drawn in its rectangle, recorded as a clickable zone when asked.
  void icone(int x, int y, int l, int hh, const std::string& genre, const std::string& arg,
             bool zone = true) {
    Couleur fond = couleur_rvb(230, 230, 230);
    std::string signe;
    if (genre == "edit")
      signe = "...";
    else if (genre == "ordre")
      signe = "123";
    else if (genre == "bloque")
      fond = arg == "2" ? AQUA : arg == "1" ? ORANGE : VERT_CLAIR;
    else if (genre == "choix1")
      signe = "=";
    else if (genre == "reduire")
      signe = "-";
    else if (genre == "etendre")
      signe = "+";
    else if (genre == "ajuster")
      signe = "<>";
    else if (genre == "gauche")
      signe = "<";
    else if (genre == "droite")
      signe = ">";
    remplir(x, y, x + l, y + hh, fond);
    cadre(x, y, x + l, y + hh, GRIS);
    if (!signe.empty()) {
      Police p = c_.police;
      c_.police.taille = std::max(5.0, hh * 0.5);
      c_.police.gras = true;
      c_.police.couleur = NOIR;
      c_.ecrire(x + 2, y, signe);
      c_.police = p;
    }
    if (zone) image_.icones.push_back({x, y, l, hh, genre, arg});
  }

  std::vector<TraceDessin> prendre() {
    std::vector<TraceDessin> t = c_.traces();
    return t;
  }

 private:
  ImageSuite& image_;
  const OptionsImage& o_;
  CanevasEnregistreur c_;
  int h_ = 1, w_ = 1, s_ = 1, h_titre_ = 1;
};

// The name and affiliation of a competitor as the image writes it ("----" for a bye).
std::string texte_competiteur(Alo* e, int niveau) {
  if (!e) return std::string();
  if (est_nobody(e)) return "----";
  return nom_et_affiliation(e, IntToEnt(niveau));
}

// The score of a match as written beside its winner: the winner's touches, then the loser's.
std::string texte_score(Alo* liste) {
  Alo* v = nieme(liste, M_VAINQUEUR);
  if (!v || !match_reel(liste)) return std::string();
  const bool premier = v == nieme(liste, M_TIREUR1);
  Alo* a = nieme(liste, premier ? M_RESULTAT1 : M_RESULTAT2);
  Alo* b = nieme(liste, premier ? M_RESULTAT2 : M_RESULTAT1);
  if (!a && !b) return std::string();
  return AloToTexte(a) + "/" + AloToTexte(b);
}

// The referee lines of a match: (label, person) pairs, at most two.
std::vector<std::pair<std::string, Alo*>> arbitres_de(Alo* match) {
  std::vector<std::pair<std::string, Alo*>> r;
  Alo* arbitres = get_prop(match, sym("arbitre"));
  Alo* videos = get_prop(match, sym("arbitreVideo"));
  Alo* premier = consp(arbitres) ? car(arbitres) : nullptr;
  Alo* second = consp(arbitres) && consp(cdr(arbitres)) ? car(cdr(arbitres)) : nullptr;
  Alo* video = consp(videos) ? car(videos) : nullptr;
  if (premier) r.emplace_back(texte_maj("arbitre"), premier);
  Alo* autre = nullptr;
  bool est_video = false;
  if (est_par_equipes()) {
    autre = second ? second : video;
    est_video = !second && video;
  } else {
    autre = video ? video : second;
    est_video = video != nullptr;
  }
  if (autre) r.emplace_back((est_video ? texte_maj("video") : texte_maj("arbitre")), autre);
  return r;
}

std::string texte_heure_piste(Alo* match, int jour) {
  std::string heure = AloToTexte(get_prop(match, sym("heure")));
  std::string piste = AloToTexte(get_prop(match, sym("piste_no")));
  std::string t = heure;
  if (!piste.empty()) t += (t.empty() ? "" : " ") + std::string("P") + piste;
  if (t.empty()) return t;
  if (jour > 0) t = "(+" + std::to_string(jour) + ") " + t;
  return t;
}

}  // namespace

long long temps_dessin_total_ms() { return temps_total(); }

FenetreSuite changer_fenetre(const FenetreSuite& f, const std::string& genre,
                             const std::string& cote) {
  FenetreSuite r = f;
  if (genre == "plus" && cote == "gauche" && f.gauche > 0) {
    --r.gauche;
    ++r.montres;
  } else if (genre == "moins" && cote == "gauche" && f.montres >= 2) {
    ++r.gauche;
    --r.montres;
  } else if (genre == "moins" && cote == "droite" && f.montres >= 2) {
    --r.montres;
    ++r.droite;
  } else if (genre == "plus" && cote == "droite" && f.droite > 0) {
    --r.droite;
    ++r.montres;
  }
  return r;
}

const ZoneMatch* ImageSuite::zone_de(const std::string& code) const {
  for (const ZoneMatch& z : matchs)
    if (z.code == code) return &z;
  return nullptr;
}

void ImageSuite::ranger_en_bandes() {
  const int n = std::max(1, (hauteur + HAUTEUR_BANDE - 1) / HAUTEUR_BANDE);
  bandes_.assign(n, {});
  for (size_t i = 0; i < traces.size(); ++i) {
    const Rect& r = traces[i].rect;
    const double haut = std::min(r.haut, r.bas), bas = std::max(r.haut, r.bas);
    const int b1 = std::clamp(static_cast<int>(haut) / HAUTEUR_BANDE, 0, n - 1);
    const int b2 = std::clamp(static_cast<int>(bas) / HAUTEUR_BANDE, 0, n - 1);
    for (int b = b1; b <= b2; ++b) bandes_[b].push_back(static_cast<int>(i));
  }
}

void ImageSuite::peindre_bande(int b, Canevas& c) const {
  if (b < 0 || b >= nb_bandes()) return;
  const double dy = static_cast<double>(b) * HAUTEUR_BANDE;
  std::vector<TraceDessin> t;
  t.reserve(bandes_[b].size());
  for (int i : bandes_[b]) {
    TraceDessin d = traces[i];
    d.rect.haut -= dy;
    d.rect.bas -= dy;
    t.push_back(std::move(d));
  }
  rejouer(t, c);
}

namespace {

// What the considered tables say together: all empty, all finished, all checked, and the run
// of tables under way.
struct EtatSuite {
  bool tous_vides = true, tous_termines = true, tous_verifies = true;
  int premier_en_cours = -1, nb_en_cours = 0;
};

// The tables considered: from the first active one on, no more than the levels when the tables
// go by level.
std::vector<Colonne> colonnes_considerees(Alo* serie, Alo* premier) {
  std::vector<Colonne> cols;
  bool depuis = false;
  for (Alo* c = tableaux_suite(serie); consp(c); c = cdr(c)) {
    if (!depuis && memes_noms(car(c), premier)) depuis = true;
    if (!depuis) continue;
    Colonne col;
    col.nom = car(c);
    cols.push_back(col);
  }
  int n = static_cast<int>(cols.size());
  if (avec_tableaux_par_niveau()) n = std::min(n, nb_niveaux_tableaux());
  cols.resize(n);
  return cols;
}

// Reads each table, its state and its bouts, and what they say together.
EtatSuite lire_colonnes(std::vector<Colonne>& cols) {
  EtatSuite e;
  const int n = static_cast<int>(cols.size());
  for (int i = 0; i < n; ++i) {
    Colonne& col = cols[i];
    col.tableau = get_tableau(col.nom);
    col.etat = get_prop(col.tableau, sym("etat"));
    for (Alo* m = matches_tableau(col.tableau); consp(m); m = cdr(m)) col.matchs.push_back(car(m));
    e.tous_vides = e.tous_vides && est_vide(col);
    e.tous_termines = e.tous_termines && est_termine(col);
    e.tous_verifies = e.tous_verifies && prop_entier(col.tableau, "nbVerifies") >= 100;
    if (!est_vide(col) && !est_termine(col)) {
      if (e.premier_en_cours < 0) e.premier_en_cours = i;
      ++e.nb_en_cours;
    }
  }
  return e;
}

// The window of shown tables and the reduced flag, by the mode asked.
void choisir_fenetre(ImageSuite& image, int mode, int n, const EtatSuite& e) {
  if (!(mode == -1 && !image.reduit && image.fenetre_definie)) image.fenetre = {0, n, 0};
  if (mode == 3 && e.nb_en_cours > 0)
    image.fenetre = {e.premier_en_cours, e.nb_en_cours, n - e.premier_en_cours - e.nb_en_cours};
  if (image.fenetre.gauche + image.fenetre.montres + image.fenetre.droite != n ||
      image.fenetre.montres < 1)
    image.fenetre = {0, n, 0};
  image.fenetre_definie = true;
  const bool vide_ou_fini = e.tous_vides || e.tous_termines;
  if (mode == 1)
    image.reduit = true;
  else if (mode == 0)
    image.reduit = false;
  else if (mode == 3)
    image.reduit = vide_ou_fini;
  else if (mode == 2)
    image.reduit = vide_ou_fini || image.reduit;
}

// The image's size and background; returns the number of name lines of the first shown table.
int dimensionner(ImageSuite& image, Dessin& d, const std::vector<Colonne>& cols,
                 const std::vector<int>& H, const EtatSuite& e) {
  const int W = d.W(), S = d.S();
  const int n = static_cast<int>(cols.size());
  const FenetreSuite f = image.fenetre;
  const int premier_montre = f.gauche;
  int c = 2 * static_cast<int>(cols[premier_montre].matchs.size());
  if (avec_tableaux_par_niveau()) c = (nb_tab_niveaux() * nb_tableaux_par_niveau() / 2) >> f.gauche;
  if (image.reduit) {
    int somme = 0;
    for (int i = 0; i < n; ++i) somme += H[i] * 6 / 5;
    image.largeur = W + 37;
    image.hauteur = 17 + somme;
  } else {
    image.largeur = W * (f.montres + 1);
    image.hauteur = 17 + H[premier_montre] + S * c + 12;
  }
  d.remplir(0, 0, image.largeur, image.hauteur, BLANC);
  if (e.tous_vides || e.tous_termines)
    d.remplir(0, 0, image.largeur, image.hauteur,
              e.tous_verifies && !e.tous_vides   ? AQUA
              : e.tous_termines && !e.tous_vides ? VERT_CLAIR
                                                 : ARGENT);
  return c;
}

// A table's title: its phase and, when it is not empty, its composed, filled and checked shares.
std::string titre_de(const Colonne& col, bool equipes) {
  std::string etat;
  if (est_vide(col)) {
    etat = texte("vide");
  } else {
    auto ajouter = [&](const char* lettre, const char* prop) {
      const int v = prop_entier(col.tableau, prop);
      if (v > 0) etat += std::string(" ") + lettre + "=" + std::to_string(v) + "%";
    };
    if (equipes) ajouter("C", "nbEquipesComposees");
    ajouter("R", "plein");
    ajouter("V", "nbVerifies");
    while (!etat.empty() && etat.front() == ' ') etat.erase(0, 1);
  }
  std::string t = nom_phase_tableau(col.nom);
  if (!etat.empty()) t += " - " + etat;
  return t;
}

// Writes a table's title at (x, y0), its end on a second line when it is wider than the column.
void ecrire_titre(Dessin& d, int x, int y0, const Colonne& col, bool equipes) {
  const int W = d.W();
  Police p = d.police();
  d.police().taille += 2;
  d.police().gras = true;
  std::string une = titre_de(col, equipes), deux;
  while (une.size() > 1 && d.largeur_texte(une) > W - 12) {
    deux.insert(deux.begin(), une.back());
    une.pop_back();
  }
  if (!deux.empty()) {
    const size_t blanc = une.rfind(' ');
    if (blanc != std::string::npos && une.size() - blanc - 1 >= 1 && une.size() - blanc - 1 <= 3) {
      deux = une.substr(blanc + 1) + deux;
      une.erase(blanc);
    }
  }
  d.ecrire(x + 6, y0, une);
  if (!deux.empty()) d.ecrire_ajuste(x + 6, y0 + d.hauteur_ligne_titre(), W - 12, deux);
  d.police() = p;
}

// The reduced image: the titles one under the other, and the icons to widen and to fit.
void dessiner_reduit(Dessin& d, ImageSuite& image, const std::vector<Colonne>& cols,
                     const std::vector<int>& H, const EtatSuite& e, bool equipes) {
  const int n = static_cast<int>(cols.size());
  int y = 23;
  for (int i = 0; i < n; ++i) {
    ecrire_titre(d, 0, y, cols[i], equipes);
    y += H[i] * 6 / 5;
  }
  d.icone(image.largeur - 31, 0, 31, 17, "etendre", "");
  if (n > 1 && e.nb_en_cours > 0 && e.nb_en_cours < n)
    d.icone(image.largeur - 67, 0, L_AJUSTER, 17, "ajuster", "");
}

// The icons of a normal image: the arrows that move the window's edges, reduce, fit and widen.
void dessiner_icones_image(Dessin& d, ImageSuite& image, int n, const EtatSuite& e) {
  const FenetreSuite f = image.fenetre;
  if (f.gauche > 0)
    d.icone(5, 0, L_FLECHE, 17, "gauche", "gauche"), image.icones.back().genre = "plus";
  if (f.montres > 1)
    d.icone(L_FLECHE + 8, 0, L_FLECHE, 17, "droite", "gauche"), image.icones.back().genre = "moins";
  d.icone(L_MENU + 55, 0, 31, 17, "reduire", "");
  const bool deja_ajuste =
      e.nb_en_cours > 0 && f.gauche == e.premier_en_cours && f.montres == e.nb_en_cours;
  int x_etendre = L_MENU + 91;
  if (n > 1 && !deja_ajuste) {
    d.icone(L_MENU + 91, 0, L_AJUSTER, 17, "ajuster", "");
    x_etendre = L_MENU + 91 + L_AJUSTER + 5;
  }
  if (f.montres < n) d.icone(x_etendre, 0, 31, 17, "etendre", "");
  if (f.droite > 0)
    d.icone(image.largeur - L_FLECHE - 5, 0, L_FLECHE, 17, "droite", "droite"),
        image.icones.back().genre = "plus";
  if (f.montres > 1)
    d.icone(image.largeur - 2 * L_FLECHE - 8, 0, L_FLECHE, 17, "gauche", "droite"),
        image.icones.back().genre = "moins";
}

// What a drawn column hands on to the next: its output points, the heights of its referees
// and its bouts.
struct Precedente {
  std::vector<int> sorties;
  std::vector<int> hauteurs_arbitres;
  std::vector<Alo*> precedents;
};

// One shown column being drawn: its table, its rank among the shown ones, its left edge, its
// background and the top of its bouts.
struct ColonneDessinee {
  const Colonne& col;
  int k, x, m0;
  Couleur fond;
  bool dernier, equipes, fond_etat;
};

// One bout being drawn: its index, its list, its winner, its lock, its box colour and code,
// and its two lines.
struct MatchDessine {
  int i;
  Alo* match;
  Alo* l;
  bool reel;
  Alo* v;
  int bloque;
  Couleur boite;
  std::string code;
  int y1, y2;
};

// The two sides of a bout: the names above their lines, the scores of the bouts they come from
// and those bouts' referees under the lines.
void dessiner_cotes(Dessin& d, const OptionsImage& o, const ColonneDessinee& cc,
                    const Precedente& p, const MatchDessine& m) {
  const int W = d.W(), h = d.h();
  const int k = cc.k, x = cc.x, i = m.i;
  for (int cote = 0; cote < 2; ++cote) {
    Alo* e = nieme(m.l, cote);
    const int yl = cote == 0 ? m.y1 : m.y2;
    const int yt = k == 0 ? (cote == 0 ? m.y1 - h : m.y2 - h) : yl - h;
    std::string score;
    if (k > 0 && 2 * i + cote < static_cast<int>(p.precedents.size()))
      score = texte_score(liste_match(p.precedents[2 * i + cote]));
    int place = W - 12;
    if (!score.empty()) place -= d.largeur_texte(score) * 4 / 3 + 5;
    const int l_nom = d.ecrire_ajuste(x + 6, yt, place, texte_competiteur(e, o.niveau_affiliation));
    if (!score.empty()) {
      d.police().gras = true;
      d.ecrire(x + 6 + l_nom + 5, yt, score);
      d.police_normale();
    }
    d.ligne(x, yl, x + W, yl);
    // The referees of the feeding match under its line.
    if (k > 0 && 2 * i + cote < static_cast<int>(p.precedents.size())) {
      int yr = yl + 1;
      for (const auto& [libelle, personne] : arbitres_de(p.precedents[2 * i + cote])) {
        d.remplir(x + 3, yr, x + W - 3, yr + h + 3, m.boite);
        d.police().italique = true;
        d.police().couleur = BLEU;
        d.ecrire_ajuste(
            x + 6, yr, W - 12,
            libelle + ": " + nom_et_affiliation(personne, IntToEnt(o.niveau_affiliation)));
        d.police_normale();
        yr += h;
      }
    }
  }
}

// A bout's number, its icons (edit, relay order, lock) and its time and piste, on line yn.
void dessiner_icones_match(Dessin& d, ImageSuite& image, const OptionsImage& o,
                           const ColonneDessinee& cc, const MatchDessine& m, int yn) {
  const int W = d.W();
  const int x = cc.x;
  d.police().italique = true;
  d.police().couleur = BLEU;
  d.ecrire(x + 6, yn, "(" + std::to_string(m.i + 1) + ")");
  d.police_normale();
  int x_icone = x + W - 23;
  const bool sans_exempt = !est_nobody(nieme(m.l, M_TIREUR1)) && !est_nobody(nieme(m.l, M_TIREUR2));
  // Icons of the match.
  int gauche_icones = x + W;
  if (m.reel && o.icones_matchs) {
    const bool edit = !(o.auxiliaire && m.bloque > 0);
    if (edit) {
      d.icone(x_icone, yn, 21, 12, "edit", m.code);
      gauche_icones = x_icone;
      x_icone -= 25;
    } else {
      x_icone = x + W - 12;
    }
    if (cc.equipes && !est_equipes_armes_mixtes() && !m.v) {
      d.icone(x_icone - (edit ? 0 : 11), yn, 21, 12, "ordre", m.code);
      gauche_icones = x_icone;
      x_icone -= 25;
    }
    if (m.v) {
      d.icone(x_icone + 9, yn, L_CADENAS, H_CADENAS, "bloque", std::to_string(m.bloque),
              !o.auxiliaire);
      if (!o.auxiliaire) image.icones.back().argument = m.code;
      gauche_icones = x_icone + 9;
    }
  }
  if (sans_exempt) {
    const std::string hp = texte_heure_piste(m.match, prop_entier(cc.col.tableau, "jour"));
    if (!hp.empty()) {
      d.police().italique = true;
      d.police().couleur = FUCHSIA;
      const int lt = d.largeur_texte(hp);
      d.ecrire(std::max(x, gauche_icones - 7 - lt), yn, hp);
      d.police_normale();
    }
  }
}

// The last shown table writes a bout's winner, score and referees in the extra column.
void dessiner_vainqueur(Dessin& d, const OptionsImage& o, const ColonneDessinee& cc,
                        const MatchDessine& m, int sortie, int r) {
  const int W = d.W(), h = d.h();
  const int xw = cc.x + W;
  if (!cc.fond_etat) d.remplir(xw + 1, sortie - h - 1, xw + W, sortie + 1 + r, BLANC);
  if (m.v) {
    const std::string score = texte_score(m.l);
    int place = W - 12;
    if (!score.empty()) place -= d.largeur_texte(score) * 4 / 3 + 5;
    const int ln =
        d.ecrire_ajuste(xw + 6, sortie - h, place, texte_competiteur(m.v, o.niveau_affiliation));
    if (!score.empty()) {
      d.police().gras = true;
      d.ecrire(xw + 6 + ln + 5, sortie - h, score);
      d.police_normale();
    }
  }
  int yr = sortie + 1;
  for (const auto& [libelle, personne] : arbitres_de(m.match)) {
    d.police().italique = true;
    d.police().couleur = BLEU;
    d.ecrire_ajuste(xw + 6, yr, W - 12,
                    libelle + ": " + nom_et_affiliation(personne, IntToEnt(o.niveau_affiliation)));
    d.police_normale();
    yr += h;
  }
  d.ligne(xw, sortie, xw + W, sortie);
}

// Draws bout i of a column: its box, its zone, the relay bands, the sides, the icons and, in the
// last shown table, the winner; gives back its output point and the height of its referees.
void dessiner_match(Dessin& d, ImageSuite& image, const OptionsImage& o, const ColonneDessinee& cc,
                    const Precedente& p, int i, int& sortie_rendue, int& r_rendue) {
  const int W = d.W(), h = d.h(), S = d.S();
  const int k = cc.k, x = cc.x;
  MatchDessine m{i, cc.col.matchs[i], nullptr, false, nullptr, 0, BLANC, std::string(), 0, 0};
  m.l = liste_match(m.match);
  m.reel = match_reel(m.l);
  m.v = nieme(m.l, M_VAINQUEUR);
  m.bloque = prop_entier(m.match, "bloque");
  m.boite = !m.reel         ? cc.fond
            : !m.v          ? BLANC
            : m.bloque == 1 ? ORANGE
            : m.bloque == 2 ? AQUA
                            : VERT_CLAIR;
  m.code = code_match(cc.col.nom, i + 1);
  int yn, sortie;
  int bx, by, bl, bh;
  if (k == 0) {
    const int mm = cc.m0 + i * 2 * S;
    m.y1 = mm + h;
    m.y2 = mm + 3 * h + 6;
    bx = x;
    by = mm - 3;
    bl = W + 1;
    bh = 2 * S - h / 2;
  } else {
    m.y1 = 2 * i < static_cast<int>(p.sorties.size()) ? p.sorties[2 * i] : cc.m0;
    m.y2 = 2 * i + 1 < static_cast<int>(p.sorties.size()) ? p.sorties[2 * i + 1] : m.y1 + S;
    const int r = 2 * i + 1 < static_cast<int>(p.hauteurs_arbitres.size())
                      ? p.hauteurs_arbitres[2 * i + 1]
                      : 0;
    bx = x + 3;
    by = m.y1 - h - 3;
    bl = W - 2;
    bh = (m.y2 - m.y1) + 2 * h + r - 6;
  }
  sortie = (m.y1 + m.y2) / 2;
  yn = k == 0 ? m.y1 + 3 : sortie;
  d.remplir(bx, by, bx + bl, by + bh, m.boite);
  image.matchs.push_back({bx, by, bl, bh, m.code});
  // Team matches: a yellow band behind a side whose relay order is in.
  if (cc.equipes && !m.v) {
    Alo* ordres = get_prop(m.match, sym("tireur"));
    for (int cote = 0; cote < 2; ++cote) {
      Alo* e = nieme(m.l, cote);
      if (est_competiteur(e) && nieme(ordres, cote))
        d.remplir(x, (cote == 0 ? m.y1 : m.y2) - h, x + W, cote == 0 ? m.y1 : m.y2, JAUNE);
    }
  }
  // The names, above their lines, and the scores of the matches they come from.
  dessiner_cotes(d, o, cc, p, m);
  d.ligne(x + W, m.y1, x + W, m.y2);
  // Number, time and piste.
  dessiner_icones_match(d, image, o, cc, m, yn);
  const int r = static_cast<int>(arbitres_de(m.match).size()) * h;
  sortie_rendue = sortie;
  r_rendue = r;
  if (cc.dernier) dessiner_vainqueur(d, o, cc, m, sortie, r);
}

// The columns of a normal image, from the first shown table, each bout fed by two of the
// previous column.
void dessiner_colonnes(Dessin& d, ImageSuite& image, const OptionsImage& o,
                       const std::vector<Colonne>& cols, const std::vector<int>& H, int c,
                       bool equipes, bool fond_etat) {
  const int W = d.W();
  const FenetreSuite f = image.fenetre;
  const int premier_montre = f.gauche;
  Precedente p;
  const int y0 = 23;
  for (int k = 0; k < f.montres; ++k) {
    const Colonne& col = cols[premier_montre + k];
    const int x = 6 + k * W;
    Couleur fond = est_vide(col) ? ARGENT
                   : est_termine(col)
                       ? (prop_entier(col.tableau, "nbVerifies") == 100 ? AQUA : VERT_CLAIR)
                       : BLANC;
    d.remplir(k == 0 ? x : x + 6, 0 + 17, x + W, image.hauteur, fond);
    if (o.menus_tableaux)
      d.icone(k == 0 ? 45 : x + W / 2, 0, L_MENU, 17, "choix1", AloToTexte(col.nom));
    ecrire_titre(d, x, y0, col, equipes);
    const int m0 = y0 + H[premier_montre];
    const int max_matchs = std::max(1, (c / 2) >> k);
    const int nb = std::min(static_cast<int>(col.matchs.size()), max_matchs);
    std::vector<int> nouvelles(nb);
    std::vector<int> nouveaux_r(nb);
    const ColonneDessinee cc{col, k, x, m0, fond, k == f.montres - 1, equipes, fond_etat};
    for (int i = 0; i < nb; ++i) dessiner_match(d, image, o, cc, p, i, nouvelles[i], nouveaux_r[i]);
    p.sorties = std::move(nouvelles);
    p.hauteurs_arbitres = std::move(nouveaux_r);
    p.precedents.assign(col.matchs.begin(), col.matchs.begin() + nb);
  }
}

}  // namespace

bool dessiner_tableaux(ImageSuite& image, int suite, int mode, const OptionsImage& o) {
  const int64_t debut = horloge().millisecondes();
  const std::vector<Alo*> suites = suites_tableaux();
  image.icones.clear();
  image.matchs.clear();
  image.traces.clear();
  if (suite < 1 || suite > static_cast<int>(suites.size())) return false;
  Alo* serie = suites[suite - 1];
  Alo* premier = premier_tableau_actif(serie);
  if (!premier) return false;

  std::vector<Colonne> cols = colonnes_considerees(serie, premier);
  const int n = static_cast<int>(cols.size());
  const EtatSuite e = lire_colonnes(cols);
  if (n == 0) return false;
  choisir_fenetre(image, mode, n, e);

  Dessin d(image, o);
  std::vector<int> H(n);
  for (int i = 0; i < n; ++i) H[i] = d.hauteur_titre(cols[i]);
  const int c = dimensionner(image, d, cols, H, e);

  // The titles (and, in a normal image, the columns).
  const bool equipes = est_par_equipes();
  if (image.reduit) {
    dessiner_reduit(d, image, cols, H, e, equipes);
  } else {
    dessiner_icones_image(d, image, n, e);
    dessiner_colonnes(d, image, o, cols, H, c, equipes, e.tous_vides || e.tous_termines);
  }
  image.traces = d.prendre();
  image.ranger_en_bandes();
  temps_total() += horloge().millisecondes() - debut;
  return true;
}

}  // namespace valdore
