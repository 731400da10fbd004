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
#include "entities/table_windows.h"
#include "formats/message_arguments.h"
#include "lang/dates.h"
#include "lang/lists.h"
#include "lang/objects.h"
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

Symbole* k(const char* nom) { return StrToSym(nom); }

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

void MoteurDocument::affiche_rencontres(Canevas& cible, bool dessiner) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  if (!debut_page) return;
  Alo* element = car(debut_page);
  suite_liste = cdr(debut_page);
  const bool score =
      get_prop(modele, k("avecScore")) && get_prop(modele, k("avecScore")) != sym_faux();
  // A score sheet is laid out in the count too, since it may hold several matches a page.
  if (!dessiner && !mode_diapo() && !score) return;
  // A measure draws on a canvas of its own, thrown away.
  CanevasMuet mesure(cible.largeur(), cible.hauteur());
  mesure.police = cible.police;
  Canevas& c = dessiner ? cible : static_cast<Canevas&>(mesure);
  if (dessiner && mode_diapo() && get_prop(modele, k("en_cours"))) {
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
      !score && get_prop(modele, k("video")) && get_prop(modele, k("video")) != sym_faux();
  placement_par_defaut();
  double y = 0, y_entete = 0;
  // A score sheet goes on with the next matches of the rows while they fit (below).
  for (Alo *courant = debut_page, *suite = nullptr; courant; courant = suite) {
    suite = nullptr;
    element = car(courant);
    const bool continuation = courant != debut_page;
    Alo* code = car(element);
    Alo* match = car(cdr(element));
    const bool de_poule = code && code->genre() != Genre::symbole && EntToInt(code) > 0;
    const int relais = est_equipes_mixtes() ? 8 : est_equipes_armes_mixtes() ? 4 : 9;
    // Sides: the right side first.
    Cote droite, gauche;
    Alo* tireurs = get_prop(match, k("tireur"));
    Alo* ijk = get_prop(match, k("i_j_ind_prem"));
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
    const bool avec_tireurs = mode_diapo() ? (nieme(tireurs, 0) && nieme(tireurs, 1))
                                           : (nieme(tireurs, 0) || nieme(tireurs, 1));
    const int tour = de_poule ? EntToInt(code) / 1000 : 0;
    const int numero_poule = de_poule ? EntToInt(code) % 1000 : 0;
    Alo* p =
        de_poule ? chercher_poule(tour, numero_poule, false, "affiche_une_rencontre") : nullptr;
    for (Cote* s : {&droite, &gauche}) {
      if (avec_tireurs) {
        s->membres = nieme(tireurs, s->indice);
        s->equipe = get_prop(car(s->membres), k("equipe"));
      } else {
        s->equipe = de_poule ? nieme(get_prop(p, k("les_tir_feuille")),
                                     (s == &droite ? entree_droite : entree_gauche) - 1)
                             : nieme(liste_match(match), s->indice);
        if (s->equipe && est_nobody(s->equipe)) s->equipe = nullptr;
        if (s->equipe) {
          s->membres = membres_equipe(s->equipe);
          s->membres_a_nous = true;
        }
      }
      if (!est_equipes_armes_mixtes())
        s->ordre = AloToTexte(nieme(get_prop(match, k("ordre_des_matches")), s->indice));
    }
    droite.premier_numero = 1;
    gauche.premier_numero = est_equipes_mixtes() ? 5 : 4;
    if (droite.ordre.find('1') == std::string::npos && !droite.ordre.empty())
      std::swap(droite.premier_numero, gauche.premier_numero);
    if (!garder_cote_tireurs(droite.equipe, gauche.equipe)) std::swap(droite, gauche);
    // Geometry (cm).
    const double cx = largeur_page / 2;
    const double u = largeur_texte_cm(c, "m");
    double Wc = mode_diapo() ? largeur_page * 19 / 40 : 10.0;
    // The grid's grille_rencontre column sets the unit (95 % of its width).
    int i_grille = -1;
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (colonnes[i].champ == k("grille_rencontre")) {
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
    // Identification.
    std::string phase;
    if (de_poule) {
      if (tour > 0) phase = majuscule_initiale(message("tour_no", {IntToEnt(tour)})) + " ";
      if (numero_poule > 0)
        phase += majuscule_initiale(message("poule_no", {IntToEnt(numero_poule)}));
    } else {
      phase = nom_phase_tableau(code);
    }
    const std::string t_match =
        majuscule_initiale(texte("match_no")) + " " + AloToTexte(nieme(element, 2));
    if (continuation) {
      // Drawn from its score line on.
    } else if (score) {
      entete_page(c, true, !mode_diapo(), y, 1);
    } else {
      y = 5.5 * lh;
      const std::string pn = get_prop_texte(match, k("piste_no"));
      entete_feuille_video(c, y, phase,
                           trim_espaces(pn).empty() ? std::string() : libelle_piste(pn),
                           trim_espaces(moment_hhmm(get_prop(match, k("heure")))), t_match, bh);
    }
    if (!continuation) y_entete = y;
    bool par_statut = false;
    auto ligne_score = [&]() {
      std::string s = "-";
      if (!de_poule)
        s = texte_score(liste_match(match), gauche.indice, droite.indice, par_statut, false, true);
      const std::string t = (gauche.equipe ? texte_champ(gauche.equipe, k("nom")) : std::string()) +
                            "  " + s + "  " +
                            (droite.equipe ? texte_champ(droite.equipe, k("nom")) : std::string());
      ecrire_ligne_stylee(c, "C", true, t, margeG(), y, droite.equipe, gauche.equipe);
      y += lh / 2;
      return t;
    };
    std::string texte_score_ligne;
    if (score) {
      if (continuation) {
        // No phase line of its own.
      } else if (mode_diapo()) {
        y += 0.2 * lh;
        const std::string pn = get_prop_texte(match, k("piste_no"));
        ecrire_ligne_stylee(c, "C", true,
                            phase + " - " +
                                (trim_espaces(pn).empty()
                                     ? texte_maj("match") + " " + get_prop_texte(match, k("numero"))
                                     : libelle_piste(pn)),
                            margeG(), y);
        y += 0.5 * lh;
      } else {
        y += lh;
        c.ecrire(cmtopix(largeur_texte_cm(c, "aaaaaa")), cmtopix(y), phase);
        y += 2 * lh;
      }
      texte_score_ligne = ligne_score();
    } else {
      // Referees.
      Alo* arbitres = get_prop(match, k("arbitre"));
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
      for (Cote* s : {&gauche, &droite}) {
        const double x1 = s == &gauche ? F + 4 * u : I + w / 2 - 4 * u - 2 * w / 3;
        const std::vector<std::string> t =
            textes_composition_equipe(s->equipe, s->membres, !avec_tireurs);
        double yf = y;
        affiche_lignes_cadre(c, t, nullptr, false, yf, o, bh, y, u, x1 + 2 * w / 3, x1, 0);
        c.rectangle({static_cast<double>(cmtopix(x1)), static_cast<double>(cmtopix(y)),
                     static_cast<double>(cmtopix(x1 + 2 * w / 3)),
                     static_cast<double>(cmtopix(yf))});
      }
      y += (plus_grand + 1.5) * bh;
      // Captains.
      for (Cote* s : {&gauche, &droite}) {
        const double x1 = s == &gauche ? F : H, x2 = s == &gauche ? G : I;
        affiche_case(c, en_majuscules(texte("capitaine")), true, 2 * bh, y, x2 - x1, x1);
        affiche_case(c, en_majuscules(texte("signature")), true, 2 * bh, y, w / 2, x2);
        if (get_prop(s->equipe, k("carton_coach")) == k("oui")) {
          const bool plein = c.brosse_pleine;
          c.brosse_pleine = true;
          c.couleur_brosse = couleurs::jaune;
          std::string carte =
              texte_maj("carton_coach") + ": " + get_prop_texte(s->equipe, k("coach"));
          while (carte.size() > 1 && largeur_texte_cm(c, carte) > x2 - x1 - u) carte.pop_back();
          c.ecrire(cmtopix(x1 + u / 2), cmtopix(y + 2 * bh - hauteurTexte() - 0.05), carte);
          c.brosse_pleine = plein;
          c.couleur_brosse = couleur_fond;
        }
      }
      y += 2 * bh + 1.5 * bh + bh;
    }
    // The bout grid.
    const int kk = video ? 3 : 2;
    const int q = score ? 2 : 1;
    const double V = (video ? 11 * w / 4 : 2 * w) / (5 * kk + 2 * q);
    const double rh = video ? 1.4 * bh : bh;
    const double milieu = cx + (video ? 5 * V / 2 + pixscreentocm(20) / 4 : 0);
    const double y_grille = y;
    std::vector<int> codes;
    Alo* scores = get_prop(match, k("scores"));
    if (score)
      codes = codes_ecart_scores(nieme(scores, droite.indice), nieme(scores, gauche.indice),
                                 par_statut);
    for (Cote* s : {&gauche, &droite}) {
      const bool g = s == &gauche;
      const double x1 = g ? milieu - q * V - 5 * V : milieu + q * V;
      std::vector<std::string> lignes{s->equipe ? texte_champ(s->equipe, k("nom")) : std::string()};
      const std::string avec_remplacements = ordre_relais_avec_remplacements(
          s->ordre, score ? get_prop(match, k("remplacement")) : nullptr, s->indice);
      for (const std::string& t :
           textes_ordre_relais(score, get_prop(modele, k("NomSur10")) != nullptr,
                               avec_tireurs ? s->membres : nullptr, avec_remplacements))
        lignes.push_back(t);
      if (!dessiner) mesurer_colonne_rencontre(c, lignes, i_grille);
      double yf = y;
      affiche_lignes_cadre(c, lignes, score ? &codes : nullptr, false, yf, o, rh, y, -u, x1 + 5 * V,
                           x1, g ? 1 : 2);
      c.rectangle({static_cast<double>(cmtopix(x1)), static_cast<double>(cmtopix(y)),
                   static_cast<double>(cmtopix(x1 + 5 * V)), static_cast<double>(cmtopix(yf))});
      // Score columns of the side: touches per bout and running score on a score sheet, one
      // empty running-score column otherwise.
      Alo* cumul = nieme(scores, s->indice);
      std::vector<std::string> touches{mode_diapo() ? "T."
                                                    : majuscule_initiale(texte_pluriel("touche"))};
      std::vector<std::string> courant{mode_diapo() ? "sc" : "Score"};
      int precedent = 0;
      for (int b = 0; b < relais; ++b) {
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
    if (video && !de_poule) {
      const double xr = milieu - q * V - 5 * V - pixscreentocm(20) / 2 - 5 * V;
      std::vector<std::string> l{texte_maj("arbitre")};
      Alo* aa = get_prop(match, k("arbitres_assauts"));
      for (int b = 0; b < relais; ++b) {
        Alo* a = nieme(aa, b);
        l.push_back(std::to_string(b + 1) + " - " + (a ? nom_prenom_texte(a) : std::string()));
      }
      double yf = y;
      affiche_lignes_cadre(c, l, nullptr, false, yf, o, rh, y, -u, xr + 5 * V, xr, 0);
      c.rectangle({static_cast<double>(cmtopix(xr)), static_cast<double>(cmtopix(y)),
                   static_cast<double>(cmtopix(xr + 5 * V)), static_cast<double>(cmtopix(yf))});
    }
    // The grid column holds at least the running scores.
    if (!dessiner && i_grille >= 0)
      largeurs_mesurees[static_cast<size_t>(i_grille)] =
          std::max(largeurs_mesurees[static_cast<size_t>(i_grille)],
                   5 * static_cast<int>(mesures.largeur(c.police, "99")));
    y += (relais + 1) * rh;
    if (mode_diapo() && score && par_statut) {
      y += lh / 4;
      ecrire_ligne_stylee(c, "C", true, texte_score_ligne, margeG(), y);
    }
    // Bottom of a sheet without score.
    if (!score) {
      y += bh;
      bool ligne_ordre = false;
      if (!avec_tireurs) {
        if (est_equipes_mixtes()) {
          ecrire_ligne_stylee(c, "C", true,
                              texte("quand_filles_commencent") + " 3-7 2-5 4-8 1-6 3-8 1-5 4-7 2-6",
                              margeG(), y);
          ecrire_ligne_stylee(
              c, "C", true, texte("quand_garcons_commencent") + " 2-5 3-7 1-6 4-8 1-5 3-8 2-6 4-7",
              margeG(), y);
        } else {
          ecrire_ligne_stylee(c, "C", true, "3-6 1-5 2-4 1-6 3-4 2-5 1-4 2-6 3-5", margeG(), y);
        }
        ligne_ordre = true;
      }
      if (dessiner) {
        const double yv = (video && !ligne_ordre) ? y - lh : y;
        c.ecrire(cmtopix(2 * u), cmtopix(yv),
                 en_majuscules(texte("vainqueur")) + ": ______________" + std::string(24, ' ') +
                     en_majuscules(texte("score")) + ": ______________");
        y = yv + lh;
      }
    }
    if (sur_imprimante && dessiner &&
        (nieme(tireurs, 0) || nieme(tireurs, 1) || droite.equipe || gauche.equipe))
      noter_match_imprime(match);
    for (Cote* s : {&droite, &gauche})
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
