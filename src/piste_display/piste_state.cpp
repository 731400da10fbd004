/*
 * Turns one received text into updates of the shared EtatPiste and into calls to the program
 * around it. traiter_message_cyrano drives the path: decode, cut into blocks and fields, filter on
 * protocol and piste, store, then decide on a redraw or the slide show. INFO and DISP pass through
 * the block cutter and change the bout; other commands are read as a single field list and concern
 * the slide show or the logo. The readers pick fields by number, so the cutting steps must keep
 * empty fields in place.
 */
#include "piste_display/piste_state.h"

#include "display_support/display_log.h"
#include "display_support/display_strings.h"

namespace valdore {

namespace {

// Lowers ASCII letters only; accented bytes stay as they are and must match exactly in the piste
// filter.
std::string minuscules(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

std::string trim_blancs(const std::string& t) {
  const size_t d = t.find_first_not_of(' ');
  if (d == std::string::npos) return "";
  return t.substr(d, t.find_last_not_of(' ') - d + 1);
}

// Field numbers start at 1. Number 0 or one past the end gives a static empty string, so callers
// need no size check on short frames.
const std::string& champ(const std::vector<std::string>& v, size_t n) {
  static const std::string vide;
  return n >= 1 && n <= v.size() ? v[n - 1] : vide;
}

// An empty name, nation or score keeps the previous value, while the id and the fields from status
// on are overwritten even by an empty one, which is how they are cleared. The flags are only
// raised here, so they gather the changes of both fencers; the caller clears them first.
void lire_tireur(const std::vector<std::string>& f, int taille_max, EtatTireur& t,
                 bool& score_change, bool& nom_change) {
  t.id = champ(f, 1);
  if (!champ(f, 2).empty()) {
    // The cut counts bytes and comes before the comparison: with a limit of 5, "ABCDEFG" is kept
    // as "ABCDE", and receiving it again raises no change.
    const std::string nom = champ(f, 2).substr(0, static_cast<size_t>(std::max(taille_max, 0)));
    if (!trim_blancs(nom).empty() && nom != t.nom) nom_change = true;
    t.nom = nom;
    t.nom_recu = nom;
  }
  if (!champ(f, 3).empty()) {
    if (!trim_blancs(champ(f, 3)).empty() && champ(f, 3) != t.nation) nom_change = true;
    t.nation = champ(f, 3);
  }
  if (!champ(f, 4).empty()) {
    if (champ(f, 4) != t.score) score_change = true;
    t.score = champ(f, 4);
  }
  t.statut = champ(f, 5);
  t.carton_jaune = champ(f, 6);
  t.carton_rouge = champ(f, 7);
  t.lampe = champ(f, 8);
  t.lampe_blanche = champ(f, 9);
  t.medical = champ(f, 10);
  t.reserve = champ(f, 11);
  t.carton_p = champ(f, 12);
}

}  // namespace

// Dots, slashes and accented letters are refused, so an accepted name carries neither a path nor
// an extension.
bool identifiant_de_fichier(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

int somme_controle(const std::string& texte) {
  unsigned s = 0;
  // Bytes are taken as unsigned, so those above 127 add to the sum. Twenty "z" (122 each) make
  // 2440, which gives 392.
  for (unsigned char c : texte) s += c;
  return static_cast<int>(s % 2048);
}

// Text after the last "|" is dropped, so the final field needs its closing bar: "|EFP1|LOGO|"
// gives two fields, then 35 empty ones.
std::vector<std::string> decouper_champs(const std::string& bloc) {
  std::string b = bloc;
  if (size_t p = b.find('|'); p != std::string::npos) b.erase(p, 1);
  std::vector<std::string> v;
  int pourcents = 0;
  size_t debut = 0;
  for (size_t p; (p = b.find('|', debut)) != std::string::npos; debut = p + 1) {
    std::string f = b.substr(debut, p - debut);
    if (f == "%") {
      ++pourcents;
      // A lone "%" is not stored; it pads the list so that what follows starts at field 18, 29 or
      // 40. Blocks from decouper_blocs hold no "%", so this serves texts passed whole.
      const size_t cible = pourcents == 1   ? 17
                           : pourcents == 2 ? 28
                           : pourcents == 3 ? 39
                                            : v.size();
      if (v.size() < cible) v.resize(cible);
      continue;
    }
    v.push_back(std::move(f));
  }
  if (v.size() < 37) v.resize(37);
  return v;
}

bool decouper_blocs(const std::string& texte_recu, bool verifier,
                    std::array<std::string, 20>& blocs, int& nombre, std::string& raison) {
  for (auto& b : blocs) b.clear();
  nombre = 0;
  std::string texte = texte_recu;
  if (verifier) {
    const int pl = pos_depuis_2("|length=", texte, 1);
    if (pl == 0) {
      raison = "Error, no \"length=\" ";
      return false;
    }
    // Positions count from 1 and "|length=" has 8 characters, so pl + 8 is the first digit; the 10
    // below does the same for "|checksum=".
    const int longueur = entier_de_texte_2(texte, pl + 8);
    const int pc = pos_depuis_2("|checksum=", texte, 1);
    if (pc == 0) {
      raison = "Error, no \"checksum=\" ";
      return false;
    }
    const int somme = entier_de_texte_2(texte, pc + 10);
    // Both numbers must be read before this cut, which drops everything from "|length=" on. Length
    // and sum cover only the text in front of it.
    texte.erase(static_cast<size_t>(pl - 1));
    if (static_cast<int>(texte.size()) != longueur) {
      raison = "Error, bad value for field \"length\" ";
      return false;
    }
    if (somme_controle(texte) != somme) {
      raison = "Error, bad value for field \"checksum\" ";
      return false;
    }
  }
  for (char c : texte) {
    if (c == '%') {
      ++nombre;
      // nombre is also the index of the block being filled; the twentieth "%" would make it 20,
      // past the last index 19.
      if (nombre >= 20) {
        raison = "Error, more than 20 block";
        return false;
      }
      continue;
    }
    blocs[static_cast<size_t>(nombre)] += c;
  }
  return true;
}

void IntakePiste::erreur_message(const std::string& raison, const std::string& texte) {
  journal_2(raison + " : message = " + texte);
  ++etat_.compteur_erreurs;
  if (a_.rejet) a_.rejet(raison, texte);
}

// Case is ignored on both sides; spaces are trimmed from the received field only. An empty piste
// fails a named filter, which the caller waives for commands other than INFO and DISP.
bool IntakePiste::piste_acceptee(const std::string& champ_piste) const {
  const std::string filtre = minuscules(reglages_.filtre_piste);
  if (filtre.empty() || filtre == "*") return true;
  return minuscules(trim_blancs(champ_piste)) == filtre;
}

void IntakePiste::lire_etat_piste(const std::vector<std::string>& g,
                                  const std::vector<std::string>& d,
                                  const std::vector<std::string>& l,
                                  const std::vector<std::string>& sd,
                                  const std::vector<std::string>& sg, bool& chrono_change,
                                  bool& score_change, bool& nom_change) {
  chrono_change = score_change = nom_change = false;
  EtatPiste& e = etat_;
  e.protocole = champ(g, 1);
  e.est_efp11 = e.protocole == "EFP1.1";
  e.commande = champ(g, 2);
  e.piste = trim_blancs(champ(g, 3));
  e.compe = champ(g, 4);
  e.phase = champ(g, 5);
  e.poule_tableau = champ(g, 6);
  if (!e.poule_tableau.empty()) e.poule_numerique = que_des_chiffres_2(e.poule_tableau);
  e.match = champ(g, 7);
  e.manche = champ(g, 8);
  e.heure = champ(g, 9);
  e.chrono = champ(g, 10);
  // e.chrono has just been overwritten, so the change is found against a separate copy.
  if (e.chrono != e.chrono_precedent) {
    chrono_change = true;
    e.chrono_precedent = e.chrono;
  }
  e.type_match = champ(g, 11);
  e.arme = champ(g, 12);
  e.priorite = champ(g, 13);
  e.etat = champ(g, 14);
  e.etat_pause = e.etat == "P";
  e.arbitre_id = champ(g, 15);
  e.arbitre_nom = champ(g, 16);
  e.arbitre_nation = champ(g, 17);
  lire_tireur(d, reglages_.taille_max_nom, e.droite, score_change, nom_change);
  lire_tireur(l, reglages_.taille_max_nom, e.gauche, score_change, nom_change);
  e.nations_codees = e.droite.nation.size() == 3 && e.gauche.nation.size() == 3;
  e.suivant_droite_nom = champ(sd, 1);
  e.suivant_droite_nation = champ(sd, 2);
  e.suivant_gauche_nom = champ(sg, 1);
  e.suivant_gauche_nation = champ(sg, 2);
  e.droite.touches_relais = que_des_chiffres_2(champ(sd, 3)) ? champ(sd, 3) : "";
  e.gauche.touches_relais = que_des_chiffres_2(champ(sg, 3)) ? champ(sg, 3) : "";
}

void IntakePiste::traiter_message_cyrano(const std::string& recu) {
  if (a_.console) a_.console(recu);
  std::string texte = recu;
  if (texte.rfind("|EFPC|", 0) == 0) {
    texte = decoder_EFPC(texte);
    const size_t p = texte.find("EFP1");
    // Keeps the one character before "EFP1", the opening bar: in "xx|EFP1.1|" p is 3 and two
    // characters go.
    if (p != std::string::npos && p > 0) texte.erase(0, p - 1);
  }
  const bool trame =
      texte.find("|INFO|") != std::string::npos || texte.find("|DISP|") != std::string::npos;
  std::array<std::string, 20> blocs;
  std::vector<std::vector<std::string>> champs(5);
  if (trame) {
    int nombre = 0;
    std::string raison;
    if (!decouper_blocs(texte, reglages_.verifier_messages, blocs, nombre, raison)) {
      erreur_message(raison, recu);
      return;
    }
    for (size_t i = 0; i < 5; ++i) champs[i] = decouper_champs(blocs[i]);
    etat_.titre_tableau = blocs[5].empty() ? "" : trim_guillemets_2(champ_n_2('|', blocs[5], 3));
  } else {
    champs[0] = decouper_champs(texte);
  }
  const std::string& protocole = champ(champs[0], 1);
  if (protocole != "EFP1.1" && protocole != "EFP1.0" && protocole != "EFP1") return;
  const std::string& commande = champ(champs[0], 2);
  if (commande == "INFO" || commande == "DISP") {
    if (!piste_acceptee(champ(champs[0], 3))) return;
    // A repeat of the last accepted frame ends here, with no store or redraw. Frames for other
    // pistes were filtered out before, so they do not disturb the comparison.
    if (texte == etat_.dernier_message) return;
    etat_.dernier_message = texte;
    bool chrono = false, score = false, nom = false;
    lire_etat_piste(champs[0], champs[1], champs[2], champs[3], champs[4], chrono, score, nom);
    // Without a clock the value is 1, since 0 means no activity.
    if (score || chrono) etat_.derniere_activite = a_.maintenant_ms ? a_.maintenant_ms() : 1;
    if (reglages_.mode_affichage == "F" && reglages_.ecran_courant != reglages_.ecrans_rivirer[0] &&
        !etat_.etat_pause && (score || chrono))
      reglages_.ecran_courant = reglages_.ecrans_rivirer[0];
    const bool diapo = a_.diaporama_visible && a_.diaporama_visible();
    if (diapo) {
      // A stopwatch change alone neither ends the slide show nor paints over it. A new name ends
      // it; a new score does too, unless the last photo command was PHOTO-NEXT.
      if (nom || (score && etat_.commande_photo != "PHOTO-NEXT")) {
        etat_.commande_photo.clear();
        if (a_.arreter_diaporama) a_.arreter_diaporama();
        if (a_.redessiner) a_.redessiner();
      }
    } else if (a_.redessiner) {
      a_.redessiner();
    }
    return;
  }
  // The piste-display commands carry no piste as the manager sends them; one that names a
  // piste is taken only by the display of that piste.
  if (!piste_acceptee(champ(champs[0], 3)) && !trim_blancs(champ(champs[0], 3)).empty()) return;
  // Must come before the "PHOTO" prefix test, which would take it as a start.
  if (commande == "PHOTO-STOP") {
    etat_.commande_photo.clear();
    if (a_.arreter_diaporama) a_.arreter_diaporama();
    if (a_.redessiner) a_.redessiner();
  } else if (commande.rfind("PHOTO", 0) == 0) {
    etat_.commande_photo = commande;
    if (a_.demarrer_diaporama) a_.demarrer_diaporama();
  } else if (commande == "LOGO") {
    if (a_.changer_mode) a_.changer_mode("E");
  }
}

}  // namespace valdore
