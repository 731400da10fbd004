// The team-match sheets: one sheet a team match (three fencers a side, or four for mixed
// teams), printed for the referees with its empty score column (and optionally the video
// appeal form), or as a score sheet showing the running score of a match being fenced.
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/document_engine.h"
#include "documents/match_texts.h"
#include "documents/renderer_helpers.h"
#include "entities/field_values.h"
#include "entities/table_setup.h"
#include "formats/message_arguments.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "pools/formula.h"
#include "pools/piste_bouts.h"
#include "pools/pool_store.h"
#include "tables/match_codes.h"
#include "tables/table_model.h"
#include "tables/table_store.h"
#include "tables/team_entry.h"

#include <algorithm>

namespace valdore {

namespace {

struct Cote {
  int indice = 0;
  Alo* equipe = nullptr;
  Alo* membres = nullptr;  // held by the sheet (a new list when made here)
  bool membres_a_nous = false;
  std::string ordre;
  int premier_numero = 1;
};

}  // namespace

std::vector<int> codes_ecart_scores(Alo* gauche_ou_droite1, Alo* scores2, bool neutre) {
  std::vector<int> codes{0};
  int i = 0;
  for (Alo* a = gauche_ou_droite1; consp(a); a = cdr(a), ++i) {
    Alo* s1 = car(a);
    Alo* s2 = nieme(scores2, i);
    if (!s1 || !est_entier(s1))
      codes.push_back(255);
    else if (neutre || EntToInt(s1) == EntToInt(s2))
      codes.push_back(0);
    else if (EntToInt(s1) < EntToInt(s2))
      codes.push_back(2);
    else
      codes.push_back(1);
  }
  return codes;
}

void MoteurDocument::mesurer_colonne_rencontre(Canevas& c, const std::vector<std::string>& textes,
                                               int colonne) {
  if (colonne < 0) return;
  const size_t i = static_cast<size_t>(colonne);
  if (i >= largeurs_mesurees.size()) largeurs_mesurees.resize(i + 1, 0);
  double w = 0;
  for (const std::string& t : textes) w = std::max(w, mesures.largeur(c.police, t));
  // The sample name of the column fitting (13 characters).
  const double n = mesures.largeur(c.police, "DUPONT Pierre");
  const int voulu = static_cast<int>(std::min(1.5 * n, std::max(n, w)) * 5 / 3);
  largeurs_mesurees[i] = std::max(largeurs_mesurees[i], voulu);
}

// One team match being laid out on a sheet: its sides, what the sheet shows, the geometry of its
// boxes (cm) and that of its bout grid.
struct MoteurDocument::FeuilleRencontre {
  Alo* element = nullptr;
  Alo* code = nullptr;
  Alo* match = nullptr;
  bool de_poule = false;
  int relais = 9;
  Cote droite, gauche;
  Alo* tireurs = nullptr;
  bool avec_tireurs = false;
  int tour = 0, numero_poule = 0;
  bool score = false, video = false, par_statut = false;
  // The boxes: the middle, the unit, the half-sheet's width and the left edges of the boxes.
  double cx = 0, u = 0, w = 0, lh = 0, bh = 0, o = 0, F = 0, G = 0, H = 0, I = 0;
  int i_grille = -1;
  std::string phase, t_match;
  // The bout grid: its column width, row height, middle and score columns.
  double V = 0, rh = 0, milieu = 0;
  int q = 1;
};

// The two sides of the match, the right side first: their teams and members (from the match's
// fencers, or from the pool's sheet or the match's list), their relay orders and first numbers.
void MoteurDocument::cotes_rencontre(FeuilleRencontre& f) {
  Cote& droite = f.droite;
  Cote& gauche = f.gauche;
  Alo* match = f.match;
  const bool de_poule = f.de_poule;
  Alo* tireurs = f.tireurs;
  Alo* ijk = get_prop(match, sym("i_j_ind_prem"));
  int entree_droite = 0, entree_gauche = 1;
  if (de_poule && ijk) {
    const int i = EntToInt(nieme(ijk, 0)), j = EntToInt(nieme(ijk, 1)),
              kp = EntToInt(nieme(ijk, 2));
    droite.indice = kp;
    gauche.indice = 1 - kp;
    entree_droite = kp == 0 ? i : j;
    entree_gauche = kp == 0 ? j : i;
  } else {
    droite.indice = 0;
    gauche.indice = 1;
  }
  f.avec_tireurs = mode_diapo() ? (nieme(tireurs, 0) && nieme(tireurs, 1))
                                : (nieme(tireurs, 0) || nieme(tireurs, 1));
  f.tour = de_poule ? EntToInt(f.code) / 1000 : 0;
  f.numero_poule = de_poule ? EntToInt(f.code) % 1000 : 0;
  Alo* p =
      de_poule ? chercher_poule(f.tour, f.numero_poule, false, "affiche_une_rencontre") : nullptr;
  for (Cote* s : {&droite, &gauche}) {
    if (f.avec_tireurs) {
      s->membres = nieme(tireurs, s->indice);
      s->equipe = get_prop(car(s->membres), sym("equipe"));
    } else {
      s->equipe = de_poule ? nieme(get_prop(p, sym("les_tir_feuille")),
                                   (s == &droite ? entree_droite : entree_gauche) - 1)
                           : nieme(liste_match(match), s->indice);
      if (s->equipe && est_nobody(s->equipe)) s->equipe = nullptr;
      if (s->equipe) {
        s->membres = membres_equipe(s->equipe);
        s->membres_a_nous = true;
      }
    }
    if (!est_equipes_armes_mixtes())
      s->ordre = AloToTexte(nieme(get_prop(match, sym("ordre_des_matches")), s->indice));
  }
  droite.premier_numero = 1;
  gauche.premier_numero = est_equipes_mixtes() ? 5 : 4;
  if (droite.ordre.find('1') == std::string::npos && !droite.ordre.empty())
    std::swap(droite.premier_numero, gauche.premier_numero);
  if (!garder_cote_tireurs(droite.equipe, gauche.equipe)) std::swap(droite, gauche);
}

// The geometry of the sheet (cm) and the identification of the match: its phase and number.
void MoteurDocument::geometrie_rencontre(Canevas& c, FeuilleRencontre& f) {
  const double cx = largeur_page / 2;
  const double u = largeur_texte_cm(c, "m");
  double Wc = mode_diapo() ? largeur_page * 19 / 40 : 10.0;
  // The grid's grille_rencontre column sets the unit (95 % of its width).
  int i_grille = -1;
  for (size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].champ == sym("grille_rencontre")) {
      Wc = 0.95 * largeur_colonne_cm(i);
      i_grille = static_cast<int>(i);
    }
  // The two halves of the sheet stay on the page: the unit narrows when the page is narrower
  // than the boxes it spans (the left referee box starts 9/8 of a unit left of the middle).
  Wc = std::min(Wc, 8 * (cx - margeG() - 2 * u) / 9 + 2 * u);
  const double w = Wc - 2 * u;
  const double D = 9 * w / 8;
  const double lh = 1.2 * hauteurTexte();
  const double bh = 1.5 * lh;
  const double o = std::max(0.0, (bh - lh / 1.3) / 2);
  const double F = cx - D - 2 * u, G = F + D / 2, H = cx + 2 * u, I = H + D / 2;
  f.cx = cx;
  f.u = u;
  f.w = w;
  f.lh = lh;
  f.bh = bh;
  f.o = o;
  f.F = F;
  f.G = G;
  f.H = H;
  f.I = I;
  f.i_grille = i_grille;
  // Identification.
  std::string phase;
  if (f.de_poule) {
    if (f.tour > 0) phase = majuscule_initiale(message("tour_no", {IntToEnt(f.tour)})) + " ";
    if (f.numero_poule > 0)
      phase += majuscule_initiale(message("poule_no", {IntToEnt(f.numero_poule)}));
  } else {
    phase = nom_phase_tableau(f.code);
  }
  f.phase = phase;
  f.t_match = majuscule_initiale(texte("match_no")) + " " + AloToTexte(nieme(f.element, 2));
}

// The score line of a score sheet: the two teams' names about the match's score; its text.
std::string MoteurDocument::ligne_score_rencontre(Canevas& c, FeuilleRencontre& f, double& y) {
  std::string s = "-";
  if (!f.de_poule)
    s = texte_score(liste_match(f.match), f.gauche.indice, f.droite.indice, f.par_statut, false,
                    true);
  const std::string t =
      (f.gauche.equipe ? texte_champ(f.gauche.equipe, sym("nom")) : std::string()) + "  " + s +
      "  " + (f.droite.equipe ? texte_champ(f.droite.equipe, sym("nom")) : std::string());
  ecrire_ligne_stylee(c, "C", true, t, margeG(), y, f.droite.equipe, f.gauche.equipe);
  y += f.lh / 2;
  return t;
}

// The top of a sheet without score: the referees' boxes with their signatures, the two
// rosters and the captains' boxes (with a coach's card).
void MoteurDocument::arbitres_et_compositions(Canevas& c, const FeuilleRencontre& f, double& y) {
  const double u = f.u, w = f.w, bh = f.bh, o = f.o, F = f.F, G = f.G, H = f.H, I = f.I;
  const Cote& droite = f.droite;
  const Cote& gauche = f.gauche;
  // Referees.
  Alo* arbitres = get_prop(f.match, sym("arbitre"));
  const int lignes_arbitres = nieme(arbitres, 2) ? 3 : 2;
  for (int cote = 0; cote < 2; ++cote) {
    const double x1 = cote == 0 ? F : H, x2 = cote == 0 ? G : I;
    std::vector<std::string> noms{en_majuscules(texte("arbitre"))};
    Alo* a = nieme(arbitres, cote);
    noms.push_back(a ? nom_prenom_texte(a) : std::string());
    if (lignes_arbitres == 3) {
      Alo* b = nieme(arbitres, 2 + cote);
      noms.push_back(b ? nom_prenom_texte(b) : std::string());
    }
    double yf = y;
    affiche_lignes_cadre(c, noms, nullptr, false, yf, o, 1.5 * bh, y, u, x2, x1, 0);
    std::vector<std::string> sig{en_majuscules(texte("signature"))};
    sig.resize(noms.size());
    affiche_lignes_cadre(c, sig, nullptr, false, yf, o, 1.5 * bh, y, u, x2 + w / 2, x2, 0);
    c.rectangle({static_cast<double>(cmtopix(x1)), static_cast<double>(cmtopix(y)),
                 static_cast<double>(cmtopix(x2 + w / 2)), static_cast<double>(cmtopix(yf))});
  }
  y += lignes_arbitres * 1.5 * bh + bh / 2;
  // Rosters.
  const int plus_grand = std::max(longueur(droite.membres), longueur(gauche.membres));
  for (const Cote* s : {&gauche, &droite}) {
    const double x1 = s == &gauche ? F + 4 * u : I + w / 2 - 4 * u - 2 * w / 3;
    const std::vector<std::string> t =
        textes_composition_equipe(s->equipe, s->membres, !f.avec_tireurs);
    double yf = y;
    affiche_lignes_cadre(c, t, nullptr, false, yf, o, bh, y, u, x1 + 2 * w / 3, x1, 0);
    c.rectangle({static_cast<double>(cmtopix(x1)), static_cast<double>(cmtopix(y)),
                 static_cast<double>(cmtopix(x1 + 2 * w / 3)), static_cast<double>(cmtopix(yf))});
  }
  y += (plus_grand + 1.5) * bh;
  // Captains.
  for (const Cote* s : {&gauche, &droite}) {
    const double x1 = s == &gauche ? F : H, x2 = s == &gauche ? G : I;
    affiche_case(c, en_majuscules(texte("capitaine")), true, 2 * bh, y, x2 - x1, x1);
    affiche_case(c, en_majuscules(texte("signature")), true, 2 * bh, y, w / 2, x2);
    if (get_prop(s->equipe, sym("carton_coach")) == sym("oui")) {
      const bool plein = c.brosse_pleine;
      c.brosse_pleine = true;
      c.couleur_brosse = couleurs::jaune;
      std::string carte =
          texte_maj("carton_coach") + ": " + get_prop_texte(s->equipe, sym("coach"));
      while (carte.size() > 1 && largeur_texte_cm(c, carte) > x2 - x1 - u) carte.pop_back();
      c.ecrire(cmtopix(x1 + u / 2), cmtopix(y + 2 * bh - hauteurTexte() - 0.05), carte);
      c.brosse_pleine = plein;
      c.couleur_brosse = couleur_fond;
    }
  }
  y += 2 * bh + 1.5 * bh + bh;
}

// One side's columns of the bout grid: the relay order (the team's name above), and the
// running score, with the touches per bout on a score sheet.
void MoteurDocument::colonnes_relais_cote(Canevas& c, const FeuilleRencontre& f, bool cote_gauche,
                                          bool dessiner, const std::vector<int>& codes, Alo* scores,
                                          double y) {
  const Cote& s = cote_gauche ? f.gauche : f.droite;
  const double V = f.V, rh = f.rh, milieu = f.milieu, o = f.o, u = f.u;
  const int q = f.q;
  const bool score = f.score;
  Alo* match = f.match;
  const bool g = cote_gauche;
  const double x1 = g ? milieu - q * V - 5 * V : milieu + q * V;
  std::vector<std::string> lignes{s.equipe ? texte_champ(s.equipe, sym("nom")) : std::string()};
  const std::string avec_remplacements = ordre_relais_avec_remplacements(
      s.ordre, score ? get_prop(match, sym("remplacement")) : nullptr, s.indice);
  for (const std::string& t :
       textes_ordre_relais(score, get_prop(modele, sym("NomSur10")) != nullptr,
                           f.avec_tireurs ? s.membres : nullptr, avec_remplacements))
    lignes.push_back(t);
  if (!dessiner) mesurer_colonne_rencontre(c, lignes, f.i_grille);
  double yf = y;
  affiche_lignes_cadre(c, lignes, score ? &codes : nullptr, false, yf, o, rh, y, -u, x1 + 5 * V, x1,
                       g ? 1 : 2);
  c.rectangle({static_cast<double>(cmtopix(x1)), static_cast<double>(cmtopix(y)),
               static_cast<double>(cmtopix(x1 + 5 * V)), static_cast<double>(cmtopix(yf))});
  // Score columns of the side: touches per bout and running score on a score sheet, one
  // empty running-score column otherwise.
  Alo* cumul = nieme(scores, s.indice);
  std::vector<std::string> touches{mode_diapo() ? "T."
                                                : majuscule_initiale(texte_pluriel("touche"))};
  std::vector<std::string> courant{mode_diapo() ? "sc" : "Score"};
  int precedent = 0;
  for (int b = 0; b < f.relais; ++b) {
    Alo* v = score ? nieme(cumul, b) : nullptr;
    if (est_entier(v)) {
      touches.push_back(std::to_string(std::max(0, EntToInt(v) - precedent)));
      courant.push_back(std::to_string(EntToInt(v)));
      precedent = EntToInt(v);
    } else {
      touches.push_back(std::string());
      courant.push_back(std::string());
    }
  }
  const double xc = g ? milieu - V : milieu;
  double y1 = y;
  affiche_lignes_cadre(c, courant, score ? &codes : nullptr, false, y1, o, rh, y, 0, xc + V, xc,
                       g ? 1 : 2);
  c.rectangle({static_cast<double>(cmtopix(xc)), static_cast<double>(cmtopix(y)),
               static_cast<double>(cmtopix(xc + V)), static_cast<double>(cmtopix(y1))});
  if (score) {
    const double xt = g ? milieu - 2 * V : milieu + V;
    affiche_lignes_cadre(c, touches, nullptr, false, y1, o, rh, y, 0, xt + V, xt, 0);
    c.rectangle({static_cast<double>(cmtopix(xt)), static_cast<double>(cmtopix(y)),
                 static_cast<double>(cmtopix(xt + V)), static_cast<double>(cmtopix(y1))});
  }
}

// The bout grid: both sides' columns, the relay bouts' referees on a video sheet of a table,
// and the width it asks of the grid column; y goes below it.
void MoteurDocument::grille_relais(Canevas& c, FeuilleRencontre& f, bool dessiner, double& y) {
  const bool video = f.video, score = f.score;
  const double w = f.w, u = f.u, bh = f.bh, o = f.o;
  Alo* match = f.match;
  const int kk = video ? 3 : 2;
  f.q = score ? 2 : 1;
  const int q = f.q;
  f.V = (video ? 11 * w / 4 : 2 * w) / (5 * kk + 2 * q);
  f.rh = video ? 1.4 * bh : bh;
  f.milieu = f.cx + (video ? 5 * f.V / 2 + pixscreentocm(20) / 4 : 0);
  const double V = f.V, rh = f.rh, milieu = f.milieu;
  std::vector<int> codes;
  Alo* scores = get_prop(match, sym("scores"));
  if (score)
    codes = codes_ecart_scores(nieme(scores, f.droite.indice), nieme(scores, f.gauche.indice),
                               f.par_statut);
  for (const bool gauche : {true, false})
    colonnes_relais_cote(c, f, gauche, dessiner, codes, scores, y);
  if (video && !f.de_poule) {
    const double xr = milieu - q * V - 5 * V - pixscreentocm(20) / 2 - 5 * V;
    std::vector<std::string> l{texte_maj("arbitre")};
    Alo* aa = get_prop(match, sym("arbitres_assauts"));
    for (int b = 0; b < f.relais; ++b) {
      Alo* a = nieme(aa, b);
      l.push_back(std::to_string(b + 1) + " - " + (a ? nom_prenom_texte(a) : std::string()));
    }
    double yf = y;
    affiche_lignes_cadre(c, l, nullptr, false, yf, o, rh, y, -u, xr + 5 * V, xr, 0);
    c.rectangle({static_cast<double>(cmtopix(xr)), static_cast<double>(cmtopix(y)),
                 static_cast<double>(cmtopix(xr + 5 * V)), static_cast<double>(cmtopix(yf))});
  }
  // The grid column holds at least the running scores.
  if (!dessiner && f.i_grille >= 0)
    largeurs_mesurees[static_cast<size_t>(f.i_grille)] =
        std::max(largeurs_mesurees[static_cast<size_t>(f.i_grille)],
                 5 * static_cast<int>(mesures.largeur(c.police, "99")));
  y += (f.relais + 1) * rh;
}

// The bottom of a sheet without score: the relay order of the bouts when the fencers are not
// known, and the winner's and score's lines.
void MoteurDocument::bas_feuille_rencontre(Canevas& c, const FeuilleRencontre& f, bool dessiner,
                                           double& y) {
  const double u = f.u, lh = f.lh;
  y += f.bh;
  bool ligne_ordre = false;
  if (!f.avec_tireurs) {
    if (est_equipes_mixtes()) {
      ecrire_ligne_stylee(c, "C", true,
                          texte("quand_filles_commencent") + " 3-7 2-5 4-8 1-6 3-8 1-5 4-7 2-6",
                          margeG(), y);
      ecrire_ligne_stylee(c, "C", true,
                          texte("quand_garcons_commencent") + " 2-5 3-7 1-6 4-8 1-5 3-8 2-6 4-7",
                          margeG(), y);
    } else {
      ecrire_ligne_stylee(c, "C", true, "3-6 1-5 2-4 1-6 3-4 2-5 1-4 2-6 3-5", margeG(), y);
    }
    ligne_ordre = true;
  }
  if (dessiner) {
    const double yv = (f.video && !ligne_ordre) ? y - lh : y;
    c.ecrire(cmtopix(2 * u), cmtopix(yv),
             en_majuscules(texte("vainqueur")) + ": ______________" + std::string(24, ' ') +
                 en_majuscules(texte("score")) + ": ______________");
    y = yv + lh;
  }
}

// The top of the sheet: the page's header (a score sheet's, or the video sheet's with the
// match's phase, piste, time and number) unless the match goes on a page, then the phase and
// score line of a score sheet or the referees and rosters; the score line's text.
std::string MoteurDocument::haut_feuille_rencontre(Canevas& c, FeuilleRencontre& f,
                                                   bool continuation, double& y, double& y_entete) {
  const bool score = f.score;
  const double lh = f.lh, bh = f.bh;
  Alo* match = f.match;
  if (continuation) {
    // Drawn from its score line on.
  } else if (score) {
    entete_page(c, true, !mode_diapo(), y, 1);
  } else {
    y = 5.5 * lh;
    const std::string pn = get_prop_texte(match, sym("piste_no"));
    entete_feuille_video(c, y, f.phase,
                         trim_espaces(pn).empty() ? std::string() : libelle_piste(pn),
                         trim_espaces(moment_hhmm(get_prop(match, sym("heure")))), f.t_match, bh);
  }
  if (!continuation) y_entete = y;
  std::string texte_score_ligne;
  if (score) {
    if (continuation) {
      // No phase line of its own.
    } else if (mode_diapo()) {
      y += 0.2 * lh;
      const std::string pn = get_prop_texte(match, sym("piste_no"));
      ecrire_ligne_stylee(c, "C", true,
                          f.phase + " - " +
                              (trim_espaces(pn).empty()
                                   ? texte_maj("match") + " " + get_prop_texte(match, sym("numero"))
                                   : libelle_piste(pn)),
                          margeG(), y);
      y += 0.5 * lh;
    } else {
      y += lh;
      c.ecrire(cmtopix(largeur_texte_cm(c, "aaaaaa")), cmtopix(y), f.phase);
      y += 2 * lh;
    }
    texte_score_ligne = ligne_score_rencontre(c, f, y);
  } else {
    arbitres_et_compositions(c, f, y);
  }
  return texte_score_ligne;
}

void MoteurDocument::affiche_rencontres(Canevas& cible, bool dessiner) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  if (!debut_page) return;
  Alo* element = car(debut_page);
  suite_liste = cdr(debut_page);
  const bool score =
      get_prop(modele, sym("avecScore")) && get_prop(modele, sym("avecScore")) != sym_faux();
  // A score sheet is laid out in the count too, since it may hold several matches a page.
  if (!dessiner && !mode_diapo() && !score) return;
  // A measure draws on a canvas of its own, thrown away.
  CanevasMuet mesure(cible.largeur(), cible.hauteur());
  mesure.police = cible.police;
  Canevas& c = dessiner ? cible : static_cast<Canevas&>(mesure);
  if (dessiner && mode_diapo() && get_prop(modele, sym("en_cours"))) {
    // The match of the element brought up to date from the tables.
    try {
      Alo* t = get_tableau_via_cache(car(element), 0, "MAJ_MatchTout");
      const CodeMatch cm = decode_code_match(AloToTexte(nieme(element, 2)));
      if (t && cm.valide) {
        Alo* m = match_no(t, cm.numero);
        if (m) rplaca(cdr(element), m);
      }
    } catch (const std::exception& e) {
      noter_exception_avalee(std::string("affiche_rencontres: current match: ") + e.what());
    }
  }
  const bool video =
      !score && get_prop(modele, sym("video")) && get_prop(modele, sym("video")) != sym_faux();
  placement_par_defaut();
  double y = 0, y_entete = 0;
  // A score sheet goes on with the next matches of the rows while they fit (below).
  for (Alo *courant = debut_page, *suite = nullptr; courant; courant = suite) {
    suite = nullptr;
    element = car(courant);
    const bool continuation = courant != debut_page;
    FeuilleRencontre f;
    f.element = element;
    f.code = car(element);
    f.match = car(cdr(element));
    f.de_poule = f.code && f.code->genre() != Genre::symbole && EntToInt(f.code) > 0;
    f.relais = est_equipes_mixtes() ? 8 : est_equipes_armes_mixtes() ? 4 : 9;
    f.score = score;
    f.video = video;
    Alo* match = f.match;
    // Sides: the right side first.
    f.tireurs = get_prop(match, sym("tireur"));
    cotes_rencontre(f);
    // Geometry (cm).
    geometrie_rencontre(c, f);
    const double lh = f.lh, bh = f.bh;
    const std::string texte_score_ligne = haut_feuille_rencontre(c, f, continuation, y, y_entete);
    // The bout grid.
    const double y_grille = y;
    grille_relais(c, f, dessiner, y);
    if (mode_diapo() && score && f.par_statut) {
      y += lh / 4;
      ecrire_ligne_stylee(c, "C", true, texte_score_ligne, margeG(), y);
    }
    // Bottom of a sheet without score.
    if (!score) bas_feuille_rencontre(c, f, dessiner, y);
    if (sur_imprimante && dessiner &&
        (nieme(f.tireurs, 0) || nieme(f.tireurs, 1) || f.droite.equipe || f.gauche.equipe))
      noter_match_imprime(match);
    for (Cote* s : {&f.droite, &f.gauche})
      if (s->membres_a_nous) liberer_cellules(s->membres);
    const double reste = hauteur_page - marge_basse - y;
    y += bh / 2;
    if (score && consp(cdr(courant)) && reste > y - bh / 2 - y_entete) {
      y += bh / 2 + lh;
      suite = cdr(courant);
      suite_liste = cdr(suite);
    }
    if (!suite) {
      if (video) grille_appels_video(c, y, 2);
      const double pied = hauteur_pied(c);
      pied_de_page(c, dessiner, mode_diapo() ? y : std::max(y, hauteur_page - marge_basse - pied));
      if (!dessiner) {
        hauteur_base = cmtopix(y);
        hauteur_supplementaire = hauteur_base - cmtopix(y_grille);
      }
    }
  }
}

}  // namespace valdore
