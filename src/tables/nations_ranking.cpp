/*
 * Reads competition result files, gathers one row per nation with a list of values per file,
 * totals and ranks the rows, then renders them as an XHTML page. In classer_nations the order of
 * steps matters: entries are sorted before values are kept, gaps are filled before totals, and
 * rows are sorted before ranks are given. The page decodes the medal totals that the ranking
 * packs, so both sides must use the same weights. A file that cannot be used leaves a line in the
 * report and adds nothing to the totals.
 */
#include "tables/nations_ranking.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/text_helpers.h"
#include "entities/competition_xml_writer.h"
#include "formats/competition_xml_reader.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "tables/rank_lists.h"

#include <algorithm>

namespace valdore {

namespace {

// The integer at the start of the text (0 without digits).
int entier_en_tete(const std::string& t) { return EntToInt(StrToEnt(t)); }

// The fields are held as strings because the XML document is released before the entries are
// sorted and counted.
struct Entree {
  std::string classement, nation, nom;
};

// Finds the nation's row by a linear search or appends one. The reference is valid only until the
// next append to the vector, so callers use it at once and do not keep it.
LigneNation& ligne_de(std::vector<LigneNation>& lignes, const std::string& code,
                      size_t competitions) {
  for (LigneNation& l : lignes)
    if (l.code == code) return l;
  // One empty list per file is created up front, so valeurs[i] is a valid index for any file, even
  // one where the nation has no entry.
  lignes.push_back(LigneNation{code, 0, 0, std::vector<std::vector<int>>(competitions)});
  return lignes.back();
}

}  // namespace

int points_fie_individuel(int r) {
  if (r == 1) return 32;
  if (r == 2) return 26;
  if (r == 3) return 20;
  if (r == 4) return 18;
  if (r >= 5 && r <= 8) return 14;
  if (r >= 9 && r <= 16) return 8;
  if (r >= 17 && r <= 32) return 4;
  if (r >= 33 && r <= 64) return 2;
  return 0;
}

int points_fie_equipe(int r) {
  // Index 0 is a filler, so the rank itself is the index: rank 5 gives 16, where the individual
  // scale gives 14.
  static const int premiers[] = {0, 32, 26, 20, 18, 16, 14, 12, 10};
  if (r >= 1 && r <= 8) return premiers[r];
  if (r >= 9 && r <= 16) return 8;
  if (r >= 17 && r <= 32) return 4;
  if (r >= 33 && r <= 64) return 2;
  return 0;
}

ClassementNations classer_nations(const std::vector<std::string>& fichiers, MethodeNations methode,
                                  int n) {
  ClassementNations c;
  if (n < 1 || n > 10) {
    c.rapport.push_back("Mauvais nombre de tireurs, mettre entre 1 et 10");
    return c;
  }
  const size_t nb = fichiers.size();
  // 0 marks a file that was not read. The filling of missing ranks tests for it, so a refused file
  // costs no nation anything.
  std::vector<int> absents(nb, 0);
  for (size_t i = 0; i < nb; ++i) {
    const std::string& chemin = fichiers[i];
    std::vector<Entree> entrees;
    std::string titre, classe;
    bool equipes = false;
    try {
      Alo* classes = cons(StrToSym("tireur"), cons(StrToSym("equipe"), nullptr));
      DocumentXml d = lire_document_competition(chemin, classes);
      liberer_cellules(classes);
      // A document without DOCTYPE gives an empty type and is refused like one with an unexpected
      // name.
      const std::string type = d.doctype ? minuscules(d.doctype->nom) : std::string();
      if (type != "competitionindividuelle" && type != "competitionparequipes") {
        c.rapport.push_back(chemin +
                            " : DOCTYPE est ni CompetitionIndividuelle ni CompetitionParEquipes");
        liberer_document_xml(d);
        continue;
      }
      equipes = type == "competitionparequipes";
      // The class name picks the elements to list and is also printed in the report line.
      classe = equipes ? "equipe" : "tireur";
      titre = get_prop_texte(info_document(d), StrToSym("titrecourt"));
      Alo* l = elements_document(d, StrToSym(classe.c_str()));
      for (Alo* e = l; consp(e); e = cdr(e))
        entrees.push_back({get_prop_texte(car(e), StrToSym("classement")),
                           get_prop_texte(car(e), StrToSym("nation")),
                           get_prop_texte(car(e), sym_nom())});
      liberer_cellules(l);
      liberer_document_xml(d);
    } catch (const erreur_gene& e) {
      // A file that fails to load is reported and passed over, and the loop goes on with the next
      // one. Its slot in absents stays 0.
      noter_exception_avalee("classer_nations: " + e.message());
      c.rapport.push_back("XML ERROR, file : " + chemin);
      continue;
    }
    // The lowest rank comes first, which the cut at N values below relies on. Equal numbers are
    // ordered by their full text, and entries without a number count as 0 and so come first.
    std::stable_sort(entrees.begin(), entrees.end(), [](const Entree& a, const Entree& b) {
      const int ra = entier_en_tete(a.classement), rb = entier_en_tete(b.classement);
      if (ra != rb) return ra < rb;
      return a.classement < b.classement;
    });
    // An absent fencer counts as one place behind the last: 40 entries give 41. Entries without a
    // rank are included in that number.
    absents[i] = static_cast<int>(entrees.size()) + 1;
    std::string ligne = std::to_string(i + 1) + ") " + titre + " " + classe + " : " +
                        std::to_string(entrees.size());
    if (methode == MethodeNations::rangs)
      ligne += " - points des absents : " + std::to_string(absents[i]);
    c.rapport.push_back(ligne);
    for (const Entree& e : entrees) {
      if (e.classement.empty()) {
        c.rapport.push_back("Pas de classement pour : " + e.nom);
        continue;
      }
      const int r = entier_en_tete(e.classement);
      // Text that is not empty but gives no positive rank is mentioned on the console only, not in
      // the report.
      if (r <= 0) {
        console("Pas de classement pour : " + e.nom);
        continue;
      }
      const int valeur = methode == MethodeNations::points
                             ? (equipes ? points_fie_equipe(r) : points_fie_individuel(r))
                             : r;
      // The row is created before the medal test, so a nation without a medal still gets a row
      // with total 0. The page leaves such rows out.
      LigneNation& ln = ligne_de(c.lignes, majuscules(e.nation), nb);
      std::vector<int>& v = ln.valeurs[i];
      if (methode == MethodeNations::medailles) {
        if (r > 3) continue;
        // The three counters appear with the first medal; an empty list means none in this file,
        // and the total checks for size 3.
        if (v.empty()) v.assign(3, 0);
        ++v[static_cast<size_t>(r - 1)];
      } else if (static_cast<int>(v.size()) < n) {
        v.push_back(valeur);
      }
    }
  }
  // Nations with fewer than N ranked fencers are filled up with the absent value, as a short list
  // would otherwise give a lower and better sum. With N = 4, 40 entries and ranks 3 and 10, the
  // list becomes 3 10 41 41, total 95.
  if (methode == MethodeNations::rangs)
    for (LigneNation& l : c.lignes)
      for (size_t i = 0; i < nb; ++i)
        while (static_cast<int>(l.valeurs[i].size()) < n && absents[i] > 0)
          l.valeurs[i].push_back(absents[i]);
  for (LigneNation& l : c.lignes) {
    l.total = 0;
    for (const std::vector<int>& v : l.valeurs) {
      if (methode == MethodeNations::medailles) {
        // Gold, silver and bronze are packed into one number so that a plain comparison ranks them
        // in that order: 2, 1 and 3 give 20103. This holds while the summed silver and bronze
        // counts stay below 100.
        if (v.size() == 3) l.total += v[0] * 10000 + v[1] * 100 + v[2];
      } else {
        for (int x : v) l.total += x;
      }
    }
  }
  std::stable_sort(c.lignes.begin(), c.lignes.end(),
                   [](const LigneNation& a, const LigneNation& b) { return a.total < b.total; });
  // A low sum wins for ranks, a high one for points and medals. The reversal also turns round the
  // order of nations with equal totals.
  if (methode != MethodeNations::rangs) std::reverse(c.lignes.begin(), c.lignes.end());
  // Equal totals share a rank and the next nation skips ahead: totals 95, 95, 120 give ranks 1, 1,
  // 3. This compares neighbours, so it needs the sorted list.
  for (size_t k = 0; k < c.lignes.size(); ++k)
    c.lignes[k].rang = (k > 0 && c.lignes[k].total == c.lignes[k - 1].total)
                           ? c.lignes[k - 1].rang
                           : static_cast<int>(k) + 1;
  c.rapport.push_back("");
  for (const LigneNation& l : c.lignes) {
    std::string t = "(" + l.code + " " + std::to_string(l.total) + " " + std::to_string(l.rang);
    for (const std::vector<int>& v : l.valeurs) {
      t += " (";
      for (size_t k = 0; k < v.size(); ++k) t += (k ? " " : "") + std::to_string(v[k]);
      t += ")";
    }
    c.rapport.push_back(t + ")");
  }
  return c;
}

std::string nom_nation_page(const std::string& code) {
  // The separators on both sides make the code match a whole field and not part of a longer one.
  const std::string cle = ";" + code + ";";
  for (const std::string& l : lignes_nations()) {
    const size_t p = l.find(cle);
    if (p == std::string::npos) continue;
    // The second field after the code.
    size_t d = p + cle.size();
    const size_t f1 = l.find(';', d);
    // A line with fewer than two fields after the code ends the search, and the code itself is
    // returned.
    if (f1 == std::string::npos) break;
    d = f1 + 1;
    const size_t f2 = l.find(';', d);
    // In "a;XYZ;b;c;d" the code XYZ gives "c". Without a closing separator the name runs to the
    // end of the line.
    const std::string nom = l.substr(d, f2 == std::string::npos ? std::string::npos : f2 - d);
    return nom.empty() ? code : nom;
  }
  return code;
}

std::string page_classement_nations(const ClassementNations& c, MethodeNations methode,
                                    const std::vector<std::string>& titres) {
  const char* const FIN = "\r\n";
  auto x = [](const std::string& t) { return echapper_xml(t); };
  std::string r = "<?xml version=\"1.0\" encoding=\"" + codage_pour_xml() + "\"?>" + FIN;
  r += std::string(
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">") +
       FIN;
  r += std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\">") + FIN + "<head>" + FIN;
  r += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + codage_pour_xml() +
       "\" />" + FIN;
  r += std::string("<title>Classement des nations</title>") + FIN + "</head>" + FIN + FIN +
       "<body>" + FIN;
  r += std::string("<div style=\"font-size:18px; margin-left:40px; margin-top:40px;\">") + FIN;
  // The first two titles are set in bold, and empty titles still produce a heading.
  for (size_t i = 0; i < titres.size(); ++i)
    r += (i < 2 ? "<h3><b>" + x(titres[i]) + "</b></h3>" : "<h3>" + x(titres[i]) + "</h3>") + FIN;
  r += std::string(
           "<table style=\"text-align: left;\" border=\"1\" cellpadding=\"4\" cellspacing=\"0\">") +
       FIN;
  r += std::string(" <tr>") + FIN + "  <th>&nbsp;Rank&nbsp;</th>" + FIN +
       "  <th>&nbsp;Flag&nbsp;</th>" + FIN + "  <th>&nbsp;Nation&nbsp;</th>" + FIN;
  if (methode == MethodeNations::medailles)
    r += std::string(
             "  <th>&nbsp;Gold&nbsp;</th><th>&nbsp;Silver&nbsp;</th><th>&nbsp;Bronze&nbsp;</th>") +
         FIN;
  else if (methode == MethodeNations::points)
    r += std::string("  <th>&nbsp;Points&nbsp;</th>") + FIN;
  else
    r += std::string("  <th>&nbsp;Ranks&nbsp;</th>") + FIN;
  r += std::string(" </tr>") + FIN;
  for (const LigneNation& l : c.lignes) {
    if (l.total <= 0) continue;
    r += std::string(" <tr>") + FIN + "  <td>&nbsp;" + std::to_string(l.rang) + "&nbsp;</td>" + FIN;
    // The path is relative: the flags are found only if the page's folder lies four levels below
    // the one that contains drapeauxpng.
    r += "  <td>&nbsp; <img src=\"../../../../drapeauxpng/" + x(l.code) + "_dp.png\" alt=\"" +
         x(l.code) + "\" />&nbsp;</td>" + FIN;
    r += "  <td>&nbsp;" + x(nom_nation_page(l.code)) + "&nbsp;</td>" + FIN;
    // Undoes the packing of the totals: 20103 gives 2 gold, 103 / 100 = 1 silver and 3 bronze.
    if (methode == MethodeNations::medailles)
      r += "  <td>&nbsp;" + std::to_string(l.total / 10000) + "&nbsp;</td><td>&nbsp;" +
           std::to_string((l.total % 10000) / 100) + "&nbsp;</td><td>&nbsp;" +
           std::to_string(l.total % 100) + "&nbsp;</td>" + FIN;
    else
      r += "  <td>&nbsp;" + std::to_string(l.total) + "&nbsp;</td>" + FIN;
    r += std::string(" </tr>") + FIN;
  }
  r += std::string("</table>") + FIN + "</div></body>" + FIN + FIN + "</html>" + FIN;
  return r;
}

std::vector<std::string> fichiers_resultats(const std::string& dossier) {
  std::vector<std::string> r;
  for (const std::string& nom : lister_fichiers(dossier, "*")) {
    const std::string n = minuscules(nom_de_fichier(nom));
    // The size is tested first because size() - 4 would wrap round for a shorter name.
    if (n.size() >= 4 && n.substr(n.size() - 4) == ".xml")
      r.push_back(chemin_dans(dossier, nom_de_fichier(nom)));
  }
  std::reverse(r.begin(), r.end());
  return r;
}

std::vector<std::string> titres_classement_nations(std::vector<std::string> t,
                                                   MethodeNations methode, int n, int fichiers) {
  while (t.size() < 5) t.emplace_back();
  if (methode == MethodeNations::points)
    t[1] = n == 4 ? "GRAND PRIX DES NATIONS"
                  : "Nations ranking according to points (" + std::to_string(n) + " fencers)";
  else if (methode == MethodeNations::medailles)
    t[1] = "MEDAL RANKING";
  else
    t[1] = "Nations ranking according to ranks (" + std::to_string(n) + " fencers)";
  t[2] = "Temporary ranging after " + std::to_string(fichiers) + " competitions";
  return t;
}

}  // namespace valdore
