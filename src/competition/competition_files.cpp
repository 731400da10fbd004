/*
 * Saves pools and tableaux to text files, describes competition files from their names, and words
 * the reasons why a file cannot be read or written. It also keeps an in-memory register of files
 * that were refused on reading. That register guards the saves: before a pool or tableau is
 * written, mettre_de_cote_si_refuse renames a refused file at the same path and then drops its
 * entry, so its content survives. The save counters are handled around the write by
 * sauver_et_diffuser.
 */
#include "competition/competition_files.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/os.h"
#include "services/pool_services.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace valdore {

namespace {

std::string capitaliser(std::string t) {
  if (!t.empty()) t[0] = majuscule_car(t[0]);
  return t;
}

// A text argument of a message, freed after use when texts are not interned.
class ArgumentTexte {
 public:
  explicit ArgumentTexte(const std::string& t) : v_(StrToChaine(t)) {}
  ~ArgumentTexte() { liberer(v_); }
  // Copying is barred because two holders would each free the same value.
  ArgumentTexte(const ArgumentTexte&) = delete;
  ArgumentTexte& operator=(const ArgumentTexte&) = delete;
  Alo* valeur() const { return v_; }

 private:
  Alo* v_;
};

// Starting rfind at 0 tests the beginning alone, without searching the rest of the text.
bool commence(const std::string& t, const char* debut) { return t.rfind(debut, 0) == 0; }

// The full paths serve for lookup, the texts for display with the bare file name. The two must
// change together, which noter_fichier_refuse and oublier_fichier_refuse see to.
struct Refuses {
  std::vector<std::string> textes;
  std::set<std::string> chemins;
};
Refuses& refuses() {
  static Refuses r;
  return r;
}

}  // namespace

bool sauver_poule_ou_tableau(bool poule, Alo* objet, const std::string& dossier,
                             std::string& nom_fichier) {
  // Builds the name from the object: round 2, pool 5 gives "pouleT2P5.txt", and a tableau named
  // "a32" gives "tableauA32.txt". decrire_fichier_competition parses these same forms, so a change
  // of pattern has to be made in both. Every exception ends as false, possibly with nom_fichier
  // already filled.
  try {
    if (!est_objet(objet)) return false;
    std::string nom;
    if (poule) {
      nom = "pouleT" + std::to_string(get_prop_entier(objet, sym("nutour"))) + "P" +
            std::to_string(get_prop_entier(objet, sym("numero"))) + ".txt";
    } else {
      std::string t = AloToTexte(get_prop(objet, sym("nom")));
      std::transform(t.begin(), t.end(), t.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      });
      nom = "tableau" + t + ".txt";
    }
    // The table's name comes from data: chemin_dans refuses a name that would leave the
    // folder.
    nom_fichier = chemin_dans(dossier, nom);
    // Has to precede the save, which would otherwise replace the content of a file that could not
    // be read.
    if (!mettre_de_cote_si_refuse(nom_fichier)) return false;
    Symbole* cle_mf = sym("MemoryFile");
    Symbole* cle_prep = sym("preparation");
    auto* mf = etranger_de<TMemoryFile>(get_prop(objet, cle_mf));
    if (mf) {
      // The memory file stays attached to the object between saves; its path is renewed because
      // the folder may differ from the last time.
      mf->nom_fichier = nom_fichier;
    } else {
      mf = TMemoryFile::CreateMode(nom_fichier, '1');
      put_prop(objet, mf, cle_mf);
      // Marks the new memory file as still to be filled, so the block below builds its lines.
      put_prop(objet, IntToEnt(1), cle_prep);
    }
    if (get_prop_entier(objet, cle_prep) == 1) {
      // Old lines are cleared so that a rebuild does not append to them. The flag returns to 0
      // before the object is turned into lines; with any value other than 1, the lines already
      // held are saved as they are.
      mf->lignes.clear();
      put_prop(objet, IntToEnt(0), cle_prep);
      ajouter_objet_lignes(*mf, "0R", objet);
    }
    return mf->Sauver(true);
  } catch (...) {
    return false;
  }
}

void sauver_et_diffuser(bool poule, Alo* objet, const std::string& dossier, int copie) {
  if (estAuxiliaireOuDiapo() || !est_objet(objet)) return;
  Symbole* cle_num = sym("numSave");
  Symbole* cle_copie = sym("numSaveCopie");
  Symbole* cle_web = sym("ModifWeb");
  // The counters are read before being reset, because the pool service needs their old values
  // after the save.
  const int num_save = get_prop_entier(objet, cle_num);
  const int num_copie = get_prop_entier(objet, cle_copie);
  Alo* modif_web = get_prop(objet, cle_web);
  // Held here while the property is away, so that removing it does not free it.
  if (modif_web) incr_compte(modif_web);
  std::string nom_fichier;
  bool succes = false;
  try {
    // The three properties are neutral while the save runs, so lines built from the object during
    // it see zero counters and no ModifWeb.
    put_prop(objet, IntToEnt(0), cle_num);
    put_prop(objet, IntToEnt(0), cle_copie);
    put_prop(objet, static_cast<Alo*>(nullptr), cle_web);
    succes = sauver_poule_ou_tableau(poule, objet, dossier, nom_fichier);
  } catch (...) {
    succes = false;
  }
  try {
    // Called after a failure as well, with the success flag, so the service can settle the
    // counters in both cases. An exception here is noted and does not prevent ModifWeb from being
    // restored.
    services_poules().fixer_compteurs_sauvegarde(objet, succes, num_save, "", copie, nom_fichier,
                                                 num_copie);
  } catch (...) {
    noter_exception_avalee("sauver_et_diffuser: the save counters of the pool service");
  }
  if (modif_web) {
    // The property is set again before the extra count is given back, so the value stays held
    // throughout.
    put_prop(objet, modif_web, cle_web);
    decr_compte(modif_web);
  }
}

std::string decrire_fichier_competition(const std::string& nom_fichier) {
  const std::string nom = nom_de_fichier(nom_fichier);
  try {
    if (commence(nom, "pouleT")) {
      // Positions count from 1 here, and 7 is the character after "pouleT". For "pouleT2P5.txt"
      // the round 2 is read, pos moves to 8 where the "P" stands, and the pool number 5 is read
      // from 9.
      int pos = 7;
      const int tour = entier_de_texte_pos(nom, pos);
      if (pos <= static_cast<int>(nom.size()) && nom[static_cast<size_t>(pos - 1)] == 'P') {
        ++pos;
        const int poule = entier_de_texte_pos(nom, pos);
        return capitaliser(message("poule_no", IntToEnt(poule)) + " - " +
                           message("tour_no", IntToEnt(tour)));
      }
      return "";
    }
    if (commence(nom, "claspou_init_")) {
      // Position 14, counted from 1, is the first character after the 13 of "claspou_init_"; the
      // shorter "claspou_fin_" below gives 13.
      const ArgumentTexte tour(message("tour_no", IntToEnt(entier_de_texte(nom, 14))));
      return capitaliser(message("clas_init_du", tour.valeur()));
    }
    if (commence(nom, "claspou_fin_")) {
      const ArgumentTexte tour(message("tour_no", IntToEnt(entier_de_texte(nom, 13))));
      return capitaliser(message("clas_du", tour.valeur()));
    }
    if (commence(nom, "clas_fin_poules")) return capitaliser(texte("classement_apres_pou"));
    if (commence(nom, "tableau")) {
      // This index counts from 0, so 7 is the character after "tableau". In "tableauA32.txt" the
      // point is at 10 and the three characters between give the symbol A32.
      const size_t point = nom.find('.', 7);
      if (point == std::string::npos) return "";
      return services_poules().nom_phase_tableau(StrToSym(nom.substr(7, point - 7)));
    }
    if (commence(nom, "clastab_initial")) return capitaliser(texte("clas_init_des_tab"));
  } catch (...) {
    noter_exception_avalee("decrire_fichier_competition: the description of a file name");
  }
  return "";
}

void installer_fichiers_competition() {
  installer_description_fichiers(decrire_fichier_competition);
}

// The result is false on every return, so a caller can report the failure and return it in one
// statement, as ecrire_fichier_dit does.
bool dire_ecriture_impossible(const std::string& chemin, const std::string& raison) {
  const std::string r = raison.empty() ? derniere_erreur_ecriture() : raison;
  erreur_console("ERROR cannot write " + chemin + ": " + r);
  montrer_attention(message_args("ecriture_impossible", {StrToChaine(chemin), StrToChaine(r)}));
  return false;
}

bool ecrire_fichier_dit(const std::string& chemin, std::string_view octets) {
  if (ecrire_fichier_sur(chemin, octets)) return true;
  return dire_ecriture_impossible(chemin);
}

std::string raison_fichier(const char* cle) { return texte(cle); }

std::string raison_ligne(size_t numero, const std::string& raison) {
  const std::string l = message("fic_raison_ligne", IntToEnt(static_cast<int32_t>(numero)));
  return raison.empty() ? l : l + ": " + raison;
}

// The number (from 1) of the first line of the bytes longer than LONGUEUR_LIGNE_MAX; 0 when
// none is.
size_t ligne_trop_longue_dans(const std::string& octets) {
  size_t numero = 1;
  // The bound includes the size itself, so empty input gets one pass. The loop ends because debut
  // moves past the size once no line ending is left.
  for (size_t debut = 0; debut <= octets.size(); ++numero) {
    size_t fin = octets.find_first_of("\r\n", debut);
    if (fin == std::string::npos) fin = octets.size();
    // The line ending is not counted, and a line of exactly the maximum length is accepted.
    if (fin - debut > LONGUEUR_LIGNE_MAX) return numero;
    // CR LF is one ending; taken as two, it would add an empty line and shift the numbers
    // reported. In "ab\r\ncd" the second line starts at 4 and has number 2.
    if (fin + 1 < octets.size() && octets[fin] == '\r' && octets[fin + 1] == '\n') ++fin;
    debut = fin + 1;
  }
  return 0;
}

std::string raison_ligne_trop_longue(const std::string& octets) {
  const size_t n = ligne_trop_longue_dans(octets);
  if (n == 0) return std::string();
  return raison_ligne(n, message_args("fic_raison_trop_longue",
                                      {IntToEnt(static_cast<int32_t>(LONGUEUR_LIGNE_MAX))}));
}

std::string raison_presence(const std::string& chemin) {
  switch (presence_fichier(chemin)) {
    case PresenceFichier::absent:
      return raison_fichier("fic_raison_absent");
    case PresenceFichier::autre:
      return raison_fichier("fic_raison_pas_fichier");
    default:
      return std::string();
  }
}

PresenceFichier presence_fichier(const std::string& chemin) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present.
  // A failing status query is treated as absent.
  const auto etat = std::filesystem::symlink_status(chemin_systeme(chemin), ec);
  if (ec || !std::filesystem::exists(etat)) return PresenceFichier::absent;
  return fichier_existe(chemin) ? PresenceFichier::fichier : PresenceFichier::autre;
}

std::string signaler_fichier_illisible(const std::string& chemin, const std::string& raison) {
  const ArgumentTexte argument(chemin);
  // Presence picks the message: E03 for something that is there but cannot be read, E04 for a
  // missing file.
  const bool present = presence_fichier(chemin) != PresenceFichier::absent;
  std::string l = present ? "ERROR E03 " + message("peux_pas_lire", argument.valeur())
                          : "ERROR E04 " + message("fic_existe_pas", argument.valeur());
  if (!raison.empty()) l += " - " + raison;
  erreur_console(l);
  return l;
}

void noter_fichier_refuse(const std::string& chemin, const std::string& raison) {
  Refuses& r = refuses();
  // The path set decides: a second refusal of the same path is ignored and the first reason is
  // kept.
  if (!r.chemins.insert(chemin).second) return;
  r.textes.push_back(nom_de_fichier(chemin) +
                     (raison.empty() ? std::string() : " (" + raison + ")"));
}

void raz_fichiers_refuses() { refuses() = Refuses{}; }

const std::vector<std::string>& fichiers_refuses() { return refuses().textes; }

bool fichier_refuse(const std::string& chemin) { return refuses().chemins.count(chemin) > 0; }

bool mettre_de_cote_si_refuse(const std::string& chemin) {
  // True means the caller may write at this path. A path that was not refused is accepted without
  // looking at the disk.
  if (!fichier_refuse(chemin)) return true;
  if (presence_fichier(chemin) == PresenceFichier::fichier) {
    std::string cote = chemin + ".illisible";
    // Tries ".illisible", then ".illisible-2", ".illisible-3" and so on until a name is free, so
    // copies kept earlier are not overwritten.
    for (int n = 2; presence_fichier(cote) != PresenceFichier::absent; ++n)
      cote = chemin + ".illisible-" + std::to_string(n);
    // When the rename fails the path stays registered, so a later save tries again before writing.
    if (!renommer_fichier(chemin, cote)) {
      erreur_console("ERROR: " + chemin +
                     " could not be read and cannot be kept aside: not written");
      return false;
    }
    const ArgumentTexte nom(nom_de_fichier(chemin)), garde(nom_de_fichier(cote));
    Alo* args = liste2(nom.valeur(), garde.valeur());
    console(message("fic_garde_illisible", args));
    // Frees the list cells alone; the two texts belong to the ArgumentTexte holders, which free
    // them at the end of the block.
    liberer_cellules(args);
  } else if (presence_fichier(chemin) == PresenceFichier::autre) {
    // Not a file (a folder, a FIFO): nothing can be written in its place.
    return false;
  }
  // Reached once the file has been renamed, or when it is no longer there. Without this, the new
  // file would itself be set aside at the next save.
  oublier_fichier_refuse(chemin);
  return true;
}

void oublier_fichier_refuse(const std::string& chemin) {
  Refuses& r = refuses();
  if (r.chemins.erase(chemin) == 0) return;
  const std::string nom = nom_de_fichier(chemin);
  // Matches the forms noter_fichier_refuse builds: the bare name, or the name followed by " (" and
  // a reason. The " (" keeps a longer name with the same beginning from matching.
  r.textes.erase(
      std::remove_if(r.textes.begin(), r.textes.end(),
                     [&](const std::string& t) { return t == nom || t.rfind(nom + " (", 0) == 0; }),
      r.textes.end());
}

}  // namespace valdore
