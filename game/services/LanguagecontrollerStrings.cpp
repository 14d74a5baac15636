#include "game/services/Languagecontroller.h"

// The strings of every text key, one per language slot. Conventions kept across the table:
// the English upper case is kept in every script that has case; "{0}", line breaks and the
// blanks at either end are kept, because callers format and join these strings; French puts
// a no-break space (\u00A0) before ! ? and :, so the mark never wraps onto a line of its
// own; Russian writes Ё; Hebrew sentences address the player in the plural, its buttons name
// the action (איסוף, מילוי) rather than give a plural order, and it counts lives as hearts
// (לבבות); Hebrew and Arabic point with ←, which no layout mirrors, where others write -->;
// where a language's noun must agree with the number in {0}, the text is worded so that any
// number reads right (Arabic "{0} من ...", Polish "...: {0}").

namespace game {

namespace {

// Twelve parameters, so a key missing a language does not compile.
consteval Languagecontroller::Translations Row(std::string_view en, std::string_view fr,
                                               std::string_view de, std::string_view es,
                                               std::string_view pt, std::string_view ru,
                                               std::string_view pl, std::string_view it,
                                               std::string_view he, std::string_view ar,
                                               std::string_view ja, std::string_view id) {
    return {en, fr, de, es, pt, ru, pl, it, he, ar, ja, id};
}

}  // namespace

constinit const Languagecontroller::Translations Languagecontroller::loading_splash_screen = Row(
    /* en */ "LOADING...",
    /* fr */ "CHARGEMENT...",
    /* de */ "WIRD GELADEN...",
    /* es */ "CARGANDO...",
    /* pt */ "CARREGANDO...",
    /* ru */ "ЗАГРУЗКА...",
    /* pl */ "ŁADOWANIE...",
    /* it */ "CARICAMENTO...",
    /* he */ "טוען...",
    /* ar */ "جارٍ التحميل...",
    /* ja */ "読み込み中...",
    /* id */ "MEMUAT...");

constinit const Languagecontroller::Translations Languagecontroller::accept_policy = Row(
    /* en */ "BY CHOOSING TO CONTINUE, YOU AGREE TO OUR ",
    /* fr */ "EN CONTINUANT, VOUS ACCEPTEZ NOS ",
    /* de */ "WENN SIE FORTFAHREN, AKZEPTIEREN SIE UNSERE ",
    /* es */ "AL CONTINUAR, ACEPTAS NUESTROS ",
    /* pt */ "AO CONTINUAR, VOCÊ CONCORDA COM OS NOSSOS ",
    /* ru */ "ПРОДОЛЖАЯ, ВЫ ПРИНИМАЕТЕ НАШИ ",
    /* pl */ "KONTYNUUJĄC, AKCEPTUJESZ NASZE ",
    /* it */ "CONTINUANDO, ACCETTI I NOSTRI ",
    /* he */ "בבחירה להמשיך, אתם מאשרים את ",
    /* ar */ "بالمتابعة، فإنك توافق على ",
    /* ja */ "続行すると、次の内容に同意したものとみなされます： ",
    /* id */ "DENGAN MELANJUTKAN, ANDA MENYETUJUI ");

constinit const Languagecontroller::Translations Languagecontroller::accept_policy_terms = Row(
    /* en */ "TERMS OF USE",
    /* fr */ "CONDITIONS D'UTILISATION",
    /* de */ "NUTZUNGSBEDINGUNGEN",
    /* es */ "TÉRMINOS DE USO",
    /* pt */ "TERMOS DE USO",
    /* ru */ "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ",
    /* pl */ "WARUNKI KORZYSTANIA",
    /* it */ "TERMINI DI UTILIZZO",
    /* he */ "תנאי השימוש",
    /* ar */ "شروط الاستخدام",
    /* ja */ "利用規約",
    /* id */ "KETENTUAN PENGGUNAAN");

constinit const Languagecontroller::Translations Languagecontroller::accept_policy_and = Row(
    /* en */ "AND",
    /* fr */ "ET",
    /* de */ "UND",
    /* es */ "Y",
    /* pt */ "E",
    /* ru */ "И",
    /* pl */ "ORAZ",
    /* it */ "E",
    /* he */ "ואת",
    /* ar */ "وعلى",
    /* ja */ "および",
    /* id */ "DAN");

constinit const Languagecontroller::Translations Languagecontroller::accept_policy_policy = Row(
    /* en */ "PRIVACY POLICY",
    /* fr */ "POLITIQUE DE CONFIDENTIALITÉ",
    /* de */ "DATENSCHUTZERKLÄRUNG",
    /* es */ "POLÍTICA DE PRIVACIDAD",
    /* pt */ "POLÍTICA DE PRIVACIDADE",
    /* ru */ "ПОЛИТИКУ КОНФИДЕНЦИАЛЬНОСТИ",
    /* pl */ "POLITYKĘ PRYWATNOŚCI",
    /* it */ "INFORMATIVA SULLA PRIVACY",
    /* he */ "מדיניות הפרטיות",
    /* ar */ "سياسة الخصوصية",
    /* ja */ "プライバシーポリシー",
    /* id */ "KEBIJAKAN PRIVASI");

constinit const Languagecontroller::Translations Languagecontroller::accept_policy_button = Row(
    /* en */ "ACCEPT",
    /* fr */ "ACCEPTER",
    /* de */ "AKZEPTIEREN",
    /* es */ "ACEPTAR",
    /* pt */ "ACEITAR",
    /* ru */ "ПРИНЯТЬ",
    /* pl */ "AKCEPTUJĘ",
    /* it */ "ACCETTA",
    /* he */ "אישור",
    /* ar */ "موافق",
    /* ja */ "同意する",
    /* id */ "SETUJU");

constinit const Languagecontroller::Translations Languagecontroller::level_title = Row(
    /* en */ "LEVEL",
    /* fr */ "NIVEAU",
    /* de */ "LEVEL",
    /* es */ "NIVEL",
    /* pt */ "NÍVEL",
    /* ru */ "УРОВЕНЬ",
    /* pl */ "POZIOM",
    /* it */ "LIVELLO",
    /* he */ "שלב",
    /* ar */ "المستوى",
    /* ja */ "レベル",
    /* id */ "LEVEL");

constinit const Languagecontroller::Translations Languagecontroller::level_progress_done = Row(
    /* en */ "DONE ",
    /* fr */ "TERMINÉ ",
    /* de */ "ERLEDIGT ",
    /* es */ "HECHO ",
    /* pt */ "FEITO ",
    /* ru */ "ГОТОВО ",
    /* pl */ "UKOŃCZONO ",
    /* it */ "FATTO ",
    /* he */ "הושלמו ",
    /* ar */ "مكتمل ",
    /* ja */ "完了 ",
    /* id */ "SELESAI ");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_player = Row(
    /* en */ "PLAYER",
    /* fr */ "JOUEUR",
    /* de */ "SPIELER",
    /* es */ "JUGADOR",
    /* pt */ "JOGADOR",
    /* ru */ "ИГРОК",
    /* pl */ "PIŁKARZ",
    /* it */ "GIOCATORE",
    /* he */ "שחקן",
    /* ar */ "لاعب",
    /* ja */ "選手",
    /* id */ "PEMAIN");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_legend = Row(
    /* en */ "LEGEND",
    /* fr */ "LÉGENDE",
    /* de */ "LEGENDE",
    /* es */ "LEYENDA",
    /* pt */ "LENDA",
    /* ru */ "ЛЕГЕНДА",
    /* pl */ "LEGENDA",
    /* it */ "LEGGENDA",
    /* he */ "אגדה",
    /* ar */ "أسطورة",
    /* ja */ "レジェンド",
    /* id */ "LEGENDA");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_coach = Row(
    /* en */ "COACH",
    /* fr */ "ENTRAÎNEUR",
    /* de */ "TRAINER",
    /* es */ "ENTRENADOR",
    /* pt */ "TREINADOR",
    /* ru */ "ТРЕНЕР",
    /* pl */ "TRENER",
    /* it */ "ALLENATORE",
    /* he */ "מאמן",
    /* ar */ "مدرب",
    /* ja */ "監督",
    /* id */ "PELATIH");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_club = Row(
    /* en */ "CLUB",
    /* fr */ "CLUB",
    /* de */ "VEREIN",
    /* es */ "CLUB",
    /* pt */ "CLUBE",
    /* ru */ "КЛУБ",
    /* pl */ "KLUB",
    /* it */ "CLUB",
    /* he */ "מועדון",
    /* ar */ "نادي",
    /* ja */ "クラブ",
    /* id */ "KLUB");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_international = Row(
    /* en */ "INTERNATIONAL",
    /* fr */ "SÉLECTION",
    /* de */ "NATIONALTEAM",
    /* es */ "SELECCIÓN",
    /* pt */ "SELEÇÃO",
    /* ru */ "СБОРНАЯ",
    /* pl */ "REPREZENTACJA",
    /* it */ "NAZIONALE",
    /* he */ "נבחרת",
    /* ar */ "منتخب",
    /* ja */ "代表チーム",
    /* id */ "TIM NASIONAL");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_league = Row(
    /* en */ "LEAGUE",
    /* fr */ "CHAMPIONNAT",
    /* de */ "LIGA",
    /* es */ "LIGA",
    /* pt */ "LIGA",
    /* ru */ "ЛИГА",
    /* pl */ "LIGA",
    /* it */ "CAMPIONATO",
    /* he */ "ליגה",
    /* ar */ "دوري",
    /* ja */ "リーグ",
    /* id */ "LIGA");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_association = Row(
    /* en */ "ASSOCIATION",
    /* fr */ "FÉDÉRATION",
    /* de */ "VERBAND",
    /* es */ "FEDERACIÓN",
    /* pt */ "FEDERAÇÃO",
    /* ru */ "ФЕДЕРАЦИЯ",
    /* pl */ "ZWIĄZEK",
    /* it */ "FEDERAZIONE",
    /* he */ "התאחדות",
    /* ar */ "اتحاد",
    /* ja */ "協会",
    /* id */ "ASOSIASI");

constinit const Languagecontroller::Translations Languagecontroller::brevanta_cup = Row(
    /* en */ "CUP",
    /* fr */ "COUPE",
    /* de */ "POKAL",
    /* es */ "COPA",
    /* pt */ "COPA",
    /* ru */ "КУБОК",
    /* pl */ "PUCHAR",
    /* it */ "COPPA",
    /* he */ "גביע",
    /* ar */ "كأس",
    /* ja */ "カップ",
    /* id */ "PIALA");

constinit const Languagecontroller::Translations Languagecontroller::hearts_next_life = Row(
    /* en */ "NEXT LIFE:",
    /* fr */ "PROCHAINE VIE\u00A0:",
    /* de */ "NÄCHSTES LEBEN:",
    /* es */ "PRÓXIMA VIDA:",
    /* pt */ "PRÓXIMA VIDA:",
    /* ru */ "СЛЕДУЮЩАЯ ЖИЗНЬ:",
    /* pl */ "NASTĘPNE ŻYCIE:",
    /* it */ "PROSSIMA VITA:",
    /* he */ "הלב הבא בעוד:",
    /* ar */ "الحياة التالية:",
    /* ja */ "次のライフ：",
    /* id */ "NYAWA BERIKUTNYA:");

constinit const Languagecontroller::Translations Languagecontroller::hearts_full = Row(
    /* en */ "FULL",
    /* fr */ "COMPLET",
    /* de */ "VOLL",
    /* es */ "COMPLETO",
    /* pt */ "CHEIO",
    /* ru */ "МАКС.",
    /* pl */ "PEŁNE",
    /* it */ "PIENO",
    /* he */ "מלא",
    /* ar */ "ممتلئ",
    /* ja */ "満タン",
    /* id */ "PENUH");

constinit const Languagecontroller::Translations Languagecontroller::fail_tutorial = Row(
    /* en */ "NO MORE LIVES, PLAY OTHER LEVELS NOW",
    /* fr */ "PLUS DE VIES, JOUEZ À D'AUTRES NIVEAUX MAINTENANT",
    /* de */ "KEINE LEBEN MEHR, SPIELEN SIE JETZT ANDERE LEVEL",
    /* es */ "NO TE QUEDAN VIDAS, JUEGA OTROS NIVELES AHORA",
    /* pt */ "SEM VIDAS, JOGUE OUTROS NÍVEIS AGORA",
    /* ru */ "ЖИЗНИ ЗАКОНЧИЛИСЬ, СЫГРАЙТЕ ПОКА В ДРУГИЕ УРОВНИ",
    /* pl */ "BRAK ŻYĆ, ZAGRAJ TERAZ W INNE POZIOMY",
    /* it */ "VITE ESAURITE, GIOCA ORA ALTRI LIVELLI",
    /* he */ "נגמרו הלבבות, שחקו עכשיו בשלבים אחרים",
    /* ar */ "نفدت أرواحك، العب مستويات أخرى الآن",
    /* ja */ "ライフがありません。今は他のレベルをプレイしよう",
    /* id */ "NYAWA HABIS, MAINKAN LEVEL LAIN SEKARANG");

constinit const Languagecontroller::Translations Languagecontroller::next_button = Row(
    /* en */ "NEXT",
    /* fr */ "SUIVANT",
    /* de */ "WEITER",
    /* es */ "SIGUIENTE",
    /* pt */ "PRÓXIMO",
    /* ru */ "ДАЛЕЕ",
    /* pl */ "DALEJ",
    /* it */ "AVANTI",
    /* he */ "הבא",
    /* ar */ "التالي",
    /* ja */ "次へ",
    /* id */ "LANJUT");

constinit const Languagecontroller::Translations Languagecontroller::next_level_prompt = Row(
    /* en */ "TO UNLOCK LEVEL",
    /* fr */ "POUR DÉBLOQUER LE NIVEAU",
    /* de */ "ZUM FREISCHALTEN VON LEVEL",
    /* es */ "PARA DESBLOQUEAR EL NIVEL",
    /* pt */ "PARA DESBLOQUEAR O NÍVEL",
    /* ru */ "ЧТОБЫ ОТКРЫТЬ УРОВЕНЬ",
    /* pl */ "DO ODBLOKOWANIA POZIOMU",
    /* it */ "PER SBLOCCARE IL LIVELLO",
    /* he */ "כדי לפתוח את שלב",
    /* ar */ "لفتح المستوى",
    /* ja */ "で解放：レベル",
    /* id */ "UNTUK MEMBUKA LEVEL");

constinit const Languagecontroller::Translations Languagecontroller::level_completed_claim_button = Row(
    /* en */ "COLLECT",
    /* fr */ "RÉCUPÉRER",
    /* de */ "EINSAMMELN",
    /* es */ "RECOGER",
    /* pt */ "COLETAR",
    /* ru */ "ЗАБРАТЬ",
    /* pl */ "ODBIERZ",
    /* it */ "RACCOGLI",
    /* he */ "איסוף",
    /* ar */ "اجمع",
    /* ja */ "受け取る",
    /* id */ "AMBIL");

constinit const Languagecontroller::Translations Languagecontroller::new_level_no = Row(
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO, GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا، شكرًا",
    /* ja */ "結構です",
    /* id */ "TIDAK, TERIMA KASIH");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_back_button = Row(
    /* en */ "BACK",
    /* fr */ "RETOUR",
    /* de */ "ZURÜCK",
    /* es */ "VOLVER",
    /* pt */ "VOLTAR",
    /* ru */ "НАЗАД",
    /* pl */ "WSTECZ",
    /* it */ "INDIETRO",
    /* he */ "חזרה",
    /* ar */ "رجوع",
    /* ja */ "戻る",
    /* id */ "KEMBALI");

constinit const Languagecontroller::Translations Languagecontroller::share_text = Row(
    /* en */ "Check out my latest guess - {0}. Click here to download the game and let's start playing 'Brevanta' together :) -->",
    /* fr */ "Regarde ma dernière réponse - {0}. Clique ici pour télécharger le jeu et jouons ensemble à 'Brevanta' :) -->",
    /* de */ "Schau dir meinen neuesten Tipp an - {0}. Klick hier, lade das Spiel herunter und lass uns zusammen 'Brevanta' spielen :) -->",
    /* es */ "Mira mi última respuesta - {0}. Haz clic aquí para descargar el juego y juguemos juntos a 'Brevanta' :) -->",
    /* pt */ "Confira meu último palpite - {0}. Clique aqui para baixar o jogo e vamos jogar 'Brevanta' juntos :) -->",
    /* ru */ "Посмотри, кого я угадал - {0}. Нажми сюда, скачай игру, и давай вместе играть в 'Brevanta' :) -->",
    /* pl */ "Zobacz moją ostatnią odpowiedź - {0}. Kliknij tutaj, pobierz grę i zagrajmy razem w 'Brevanta' :) -->",
    /* it */ "Guarda la mia ultima risposta - {0}. Clicca qui per scaricare il gioco e giochiamo insieme a 'Brevanta' :) -->",
    /* he */ "תראו את הניחוש האחרון שלי - {0}. לחצו כאן להורדת המשחק ובואו נשחק יחד ב-'Brevanta' :) ←",
    /* ar */ "شاهد آخر تخمين لي - {0}. اضغط هنا لتنزيل اللعبة ولنلعب 'Brevanta' معًا :) ←",
    /* ja */ "私の最新の回答をチェック - {0}。ここをタップしてゲームをダウンロードして、一緒に『Brevanta』をプレイしよう :) -->",
    /* id */ "Lihat tebakan terbaruku - {0}. Klik di sini untuk mengunduh game-nya dan ayo main 'Brevanta' bareng :) -->");

constinit const Languagecontroller::Translations Languagecontroller::level_completed_title = Row(
    /* en */ "LEVEL COMPLETED",
    /* fr */ "NIVEAU TERMINÉ",
    /* de */ "LEVEL ABGESCHLOSSEN",
    /* es */ "NIVEL COMPLETADO",
    /* pt */ "NÍVEL CONCLUÍDO",
    /* ru */ "УРОВЕНЬ ПРОЙДЕН",
    /* pl */ "POZIOM UKOŃCZONY",
    /* it */ "LIVELLO COMPLETATO",
    /* he */ "השלב הושלם",
    /* ar */ "اكتمل المستوى",
    /* ja */ "レベルクリア",
    /* id */ "LEVEL SELESAI");

constinit const Languagecontroller::Translations Languagecontroller::level_completed_no = Row(
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO, GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا، شكرًا",
    /* ja */ "結構です",
    /* id */ "TIDAK, TERIMA KASIH");

constinit const Languagecontroller::Translations Languagecontroller::unlock_level_title = Row(
    /* en */ "UNLOCK LEVEL",
    /* fr */ "DÉBLOQUER LE NIVEAU",
    /* de */ "LEVEL FREISCHALTEN",
    /* es */ "DESBLOQUEAR NIVEL",
    /* pt */ "DESBLOQUEAR NÍVEL",
    /* ru */ "ОТКРЫТЬ УРОВЕНЬ",
    /* pl */ "ODBLOKUJ POZIOM",
    /* it */ "SBLOCCA LIVELLO",
    /* he */ "פתיחת שלב",
    /* ar */ "فتح المستوى",
    /* ja */ "レベル解放",
    /* id */ "BUKA LEVEL");

constinit const Languagecontroller::Translations Languagecontroller::unlock_level_description2 = Row(
    /* en */ "TO UNLOCK THIS LEVEL",
    /* fr */ "POUR DÉBLOQUER CE NIVEAU",
    /* de */ "UM DIESES LEVEL FREIZUSCHALTEN",
    /* es */ "PARA DESBLOQUEAR ESTE NIVEL",
    /* pt */ "PARA DESBLOQUEAR ESTE NÍVEL",
    /* ru */ "ЧТОБЫ ОТКРЫТЬ ЭТОТ УРОВЕНЬ",
    /* pl */ "ABY ODBLOKOWAĆ TEN POZIOM",
    /* it */ "PER SBLOCCARE QUESTO LIVELLO",
    /* he */ "כדי לפתוח את השלב הזה",
    /* ar */ "لفتح هذا المستوى",
    /* ja */ "このレベルを解放するには",
    /* id */ "UNTUK MEMBUKA LEVEL INI");

constinit const Languagecontroller::Translations Languagecontroller::unlock_level_unlock_now = Row(
    /* en */ "UNLOCK NOW",
    /* fr */ "DÉBLOQUER",
    /* de */ "JETZT FREISCHALTEN",
    /* es */ "DESBLOQUEAR YA",
    /* pt */ "DESBLOQUEAR AGORA",
    /* ru */ "ОТКРЫТЬ СЕЙЧАС",
    /* pl */ "ODBLOKUJ TERAZ",
    /* it */ "SBLOCCA ORA",
    /* he */ "פתיחה עכשיו",
    /* ar */ "افتح الآن",
    /* ja */ "今すぐ解放",
    /* id */ "BUKA SEKARANG");

constinit const Languagecontroller::Translations Languagecontroller::new_level_title = Row(
    /* en */ "LEVEL UNLOCKED",
    /* fr */ "NIVEAU DÉBLOQUÉ",
    /* de */ "LEVEL FREIGESCHALTET",
    /* es */ "NIVEL DESBLOQUEADO",
    /* pt */ "NÍVEL DESBLOQUEADO",
    /* ru */ "УРОВЕНЬ ОТКРЫТ",
    /* pl */ "POZIOM ODBLOKOWANY",
    /* it */ "LIVELLO SBLOCCATO",
    /* he */ "שלב חדש נפתח",
    /* ar */ "تم فتح المستوى",
    /* ja */ "新レベル解放",
    /* id */ "LEVEL TERBUKA");

constinit const Languagecontroller::Translations Languagecontroller::new_level_description1 = Row(
    /* en */ "YOU'VE UNLOCKED",
    /* fr */ "VOUS AVEZ DÉBLOQUÉ",
    /* de */ "NEU FREIGESCHALTET:",
    /* es */ "HAS DESBLOQUEADO",
    /* pt */ "VOCÊ DESBLOQUEOU",
    /* ru */ "ВЫ ОТКРЫЛИ",
    /* pl */ "ODBLOKOWANO",
    /* it */ "HAI SBLOCCATO",
    /* he */ "פתחתם את",
    /* ar */ "لقد فتحت",
    /* ja */ "新たに解放：",
    /* id */ "ANDA TELAH MEMBUKA");

constinit const Languagecontroller::Translations Languagecontroller::new_level_description2 = Row(
    /* en */ "TRY IT NOW!",
    /* fr */ "ESSAYEZ-LE MAINTENANT\u00A0!",
    /* de */ "JETZT AUSPROBIEREN!",
    /* es */ "¡PRUÉBALO AHORA!",
    /* pt */ "EXPERIMENTE AGORA!",
    /* ru */ "ПОПРОБУЙТЕ ПРЯМО СЕЙЧАС!",
    /* pl */ "SPRÓBUJ TERAZ!",
    /* it */ "PROVALO ORA!",
    /* he */ "נסו אותו עכשיו!",
    /* ar */ "جرّبه الآن!",
    /* ja */ "今すぐプレイ！",
    /* id */ "COBA SEKARANG!");

constinit const Languagecontroller::Translations Languagecontroller::choose_country_button = Row(
    /* en */ "OK",
    /* fr */ "OK",
    /* de */ "OK",
    /* es */ "OK",
    /* pt */ "OK",
    /* ru */ "ОК",
    /* pl */ "OK",
    /* it */ "OK",
    /* he */ "אישור",
    /* ar */ "موافق",
    /* ja */ "OK",
    /* id */ "OK");

constinit const Languagecontroller::Translations Languagecontroller::out_of_hearts_title = Row(
    /* en */ "OUT OF LIVES",
    /* fr */ "PLUS DE VIES",
    /* de */ "KEINE LEBEN MEHR",
    /* es */ "SIN VIDAS",
    /* pt */ "SEM VIDAS",
    /* ru */ "НЕТ ЖИЗНЕЙ",
    /* pl */ "BRAK ŻYĆ",
    /* it */ "VITE ESAURITE",
    /* he */ "נגמרו הלבבות",
    /* ar */ "نفدت الأرواح",
    /* ja */ "ライフ切れ",
    /* id */ "NYAWA HABIS");

constinit const Languagecontroller::Translations Languagecontroller::out_of_hearts_time_to_next = Row(
    /* en */ "TIME TO NEXT LIFE:",
    /* fr */ "PROCHAINE VIE DANS\u00A0:",
    /* de */ "NÄCHSTES LEBEN IN:",
    /* es */ "PRÓXIMA VIDA EN:",
    /* pt */ "PRÓXIMA VIDA EM:",
    /* ru */ "ДО СЛЕДУЮЩЕЙ ЖИЗНИ:",
    /* pl */ "NASTĘPNE ŻYCIE ZA:",
    /* it */ "PROSSIMA VITA TRA:",
    /* he */ "זמן עד הלב הבא:",
    /* ar */ "الوقت حتى الحياة التالية:",
    /* ja */ "次のライフまで：",
    /* id */ "NYAWA BERIKUTNYA DALAM:");

constinit const Languagecontroller::Translations Languagecontroller::out_of_hearts_description = Row(
    /* en */ "ADD LIVES TO KEEP PLAYING",
    /* fr */ "AJOUTEZ DES VIES POUR CONTINUER À JOUER",
    /* de */ "HOLEN SIE SICH LEBEN, UM WEITERZUSPIELEN",
    /* es */ "AÑADE VIDAS PARA SEGUIR JUGANDO",
    /* pt */ "ADICIONE VIDAS PARA CONTINUAR JOGANDO",
    /* ru */ "ПОПОЛНИТЕ ЖИЗНИ, ЧТОБЫ ИГРАТЬ ДАЛЬШЕ",
    /* pl */ "DODAJ ŻYCIA, ABY GRAĆ DALEJ",
    /* it */ "AGGIUNGI VITE PER CONTINUARE A GIOCARE",
    /* he */ "הוסיפו לבבות כדי להמשיך לשחק",
    /* ar */ "أضف أرواحًا لمواصلة اللعب",
    /* ja */ "ライフを補充してプレイを続けよう",
    /* id */ "TAMBAH NYAWA UNTUK TERUS BERMAIN");

constinit const Languagecontroller::Translations Languagecontroller::out_of_hearts_refill_button = Row(
    /* en */ "REFILL",
    /* fr */ "RECHARGER",
    /* de */ "AUFFÜLLEN",
    /* es */ "RECARGAR",
    /* pt */ "RECARREGAR",
    /* ru */ "ПОПОЛНИТЬ",
    /* pl */ "UZUPEŁNIJ",
    /* it */ "RICARICA",
    /* he */ "מילוי",
    /* ar */ "إعادة الملء",
    /* ja */ "回復",
    /* id */ "ISI ULANG");

constinit const Languagecontroller::Translations Languagecontroller::out_of_hearts_video_button = Row(
    /* en */ "GET 1 LIFE",
    /* fr */ "OBTENIR 1 VIE",
    /* de */ "1 LEBEN HOLEN",
    /* es */ "CONSIGUE 1 VIDA",
    /* pt */ "GANHE 1 VIDA",
    /* ru */ "ПОЛУЧИТЬ 1 ЖИЗНЬ",
    /* pl */ "ZDOBĄDŹ 1 ŻYCIE",
    /* it */ "OTTIENI 1 VITA",
    /* he */ "קבלת לב אחד",
    /* ar */ "احصل على حياة واحدة",
    /* ja */ "ライフを1つ獲得",
    /* id */ "DAPATKAN 1 NYAWA");

constinit const Languagecontroller::Translations Languagecontroller::settings_title = Row(
    /* en */ "SETTINGS",
    /* fr */ "PARAMÈTRES",
    /* de */ "EINSTELLUNGEN",
    /* es */ "AJUSTES",
    /* pt */ "CONFIGURAÇÕES",
    /* ru */ "НАСТРОЙКИ",
    /* pl */ "USTAWIENIA",
    /* it */ "IMPOSTAZIONI",
    /* he */ "הגדרות",
    /* ar */ "الإعدادات",
    /* ja */ "設定",
    /* id */ "PENGATURAN");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics = Row(
    /* en */ "STATISTICS",
    /* fr */ "STATISTIQUES",
    /* de */ "STATISTIKEN",
    /* es */ "ESTADÍSTICAS",
    /* pt */ "ESTATÍSTICAS",
    /* ru */ "СТАТИСТИКА",
    /* pl */ "STATYSTYKI",
    /* it */ "STATISTICHE",
    /* he */ "סטטיסטיקה",
    /* ar */ "الإحصائيات",
    /* ja */ "統計",
    /* id */ "STATISTIK");

constinit const Languagecontroller::Translations Languagecontroller::settings_reset_game = Row(
    /* en */ "RESET GAME",
    /* fr */ "RÉINITIALISER LE JEU",
    /* de */ "SPIEL ZURÜCKSETZEN",
    /* es */ "REINICIAR JUEGO",
    /* pt */ "REINICIAR JOGO",
    /* ru */ "СБРОСИТЬ ИГРУ",
    /* pl */ "RESETUJ GRĘ",
    /* it */ "RESETTA GIOCO",
    /* he */ "איפוס המשחק",
    /* ar */ "إعادة ضبط اللعبة",
    /* ja */ "ゲームをリセット",
    /* id */ "ATUR ULANG GAME");

constinit const Languagecontroller::Translations Languagecontroller::settings_privacy_policy = Row(
    /* en */ "PRIVACY POLICY",
    /* fr */ "POLITIQUE DE CONFIDENTIALITÉ",
    /* de */ "DATENSCHUTZ",
    /* es */ "POLÍTICA DE PRIVACIDAD",
    /* pt */ "POLÍTICA DE PRIVACIDADE",
    /* ru */ "КОНФИДЕНЦИАЛЬНОСТЬ",
    /* pl */ "POLITYKA PRYWATNOŚCI",
    /* it */ "INFORMATIVA PRIVACY",
    /* he */ "מדיניות פרטיות",
    /* ar */ "سياسة الخصوصية",
    /* ja */ "プライバシーポリシー",
    /* id */ "KEBIJAKAN PRIVASI");

constinit const Languagecontroller::Translations Languagecontroller::settings_terms_of_use = Row(
    /* en */ "TERMS OF USE",
    /* fr */ "CONDITIONS D'UTILISATION",
    /* de */ "NUTZUNGSBEDINGUNGEN",
    /* es */ "TÉRMINOS DE USO",
    /* pt */ "TERMOS DE USO",
    /* ru */ "УСЛОВИЯ ИСПОЛЬЗОВАНИЯ",
    /* pl */ "WARUNKI KORZYSTANIA",
    /* it */ "TERMINI DI UTILIZZO",
    /* he */ "תנאי שימוש",
    /* ar */ "شروط الاستخدام",
    /* ja */ "利用規約",
    /* id */ "KETENTUAN PENGGUNAAN");

constinit const Languagecontroller::Translations Languagecontroller::rate_us_settings = Row(
    /* en */ "RATE US",
    /* fr */ "NOTEZ-NOUS",
    /* de */ "BEWERTEN",
    /* es */ "VALÓRANOS",
    /* pt */ "AVALIE-NOS",
    /* ru */ "ОЦЕНИТЕ НАС",
    /* pl */ "OCEŃ NAS",
    /* it */ "VALUTACI",
    /* he */ "דירוג המשחק",
    /* ar */ "قيّمنا",
    /* ja */ "評価する",
    /* id */ "BERI NILAI");

constinit const Languagecontroller::Translations Languagecontroller::choose_country_title = Row(
    /* en */ "CHOOSE COUNTRY",
    /* fr */ "CHOISIR UN PAYS",
    /* de */ "LAND WÄHLEN",
    /* es */ "ELIGE TU PAÍS",
    /* pt */ "ESCOLHA O PAÍS",
    /* ru */ "ВЫБЕРИТЕ СТРАНУ",
    /* pl */ "WYBIERZ KRAJ",
    /* it */ "SCEGLI IL PAESE",
    /* he */ "בחירת מדינה",
    /* ar */ "اختر الدولة",
    /* ja */ "国を選択",
    /* id */ "PILIH NEGARA");

constinit const Languagecontroller::Translations Languagecontroller::choose_language_title = Row(
    /* en */ "CHOOSE LANGUAGE",
    /* fr */ "CHOISIR LA LANGUE",
    /* de */ "SPRACHE WÄHLEN",
    /* es */ "ELIGE EL IDIOMA",
    /* pt */ "ESCOLHA O IDIOMA",
    /* ru */ "ВЫБЕРИТЕ ЯЗЫК",
    /* pl */ "WYBIERZ JĘZYK",
    /* it */ "SCEGLI LA LINGUA",
    /* he */ "בחירת שפה",
    /* ar */ "اختر اللغة",
    /* ja */ "言語を選択",
    /* id */ "PILIH BAHASA");

constinit const Languagecontroller::Translations Languagecontroller::settings_reset_game_description = Row(
    /* en */ "ARE YOU SURE YOU WANT TO RESET THE GAME?",
    /* fr */ "VOULEZ-VOUS VRAIMENT RÉINITIALISER LE JEU\u00A0?",
    /* de */ "MÖCHTEN SIE DAS SPIEL WIRKLICH ZURÜCKSETZEN?",
    /* es */ "¿SEGURO QUE QUIERES REINICIAR EL JUEGO?",
    /* pt */ "TEM CERTEZA DE QUE QUER REINICIAR O JOGO?",
    /* ru */ "ВЫ УВЕРЕНЫ, ЧТО ХОТИТЕ СБРОСИТЬ ИГРУ?",
    /* pl */ "CZY NA PEWNO CHCESZ ZRESETOWAĆ GRĘ?",
    /* it */ "SEI SICURO DI VOLER RESETTARE IL GIOCO?",
    /* he */ "בטוחים שברצונכם לאפס את המשחק?",
    /* ar */ "هل أنت متأكد أنك تريد إعادة ضبط اللعبة؟",
    /* ja */ "本当にゲームをリセットしますか？",
    /* id */ "YAKIN INGIN MENGATUR ULANG GAME?");

constinit const Languagecontroller::Translations Languagecontroller::settings_reset_game_reset_button = Row(
    /* en */ "RESET",
    /* fr */ "RÉINITIALISER",
    /* de */ "ZURÜCKSETZEN",
    /* es */ "REINICIAR",
    /* pt */ "REINICIAR",
    /* ru */ "СБРОСИТЬ",
    /* pl */ "RESETUJ",
    /* it */ "RESETTA",
    /* he */ "איפוס",
    /* ar */ "إعادة ضبط",
    /* ja */ "リセット",
    /* id */ "ATUR ULANG");

constinit const Languagecontroller::Translations Languagecontroller::settings_reset_game_no_button = Row(
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO, GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا، شكرًا",
    /* ja */ "結構です",
    /* id */ "TIDAK, TERIMA KASIH");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_total_questions = Row(
    /* en */ "TOTAL QUESTIONS",
    /* fr */ "QUESTIONS AU TOTAL",
    /* de */ "FRAGEN INSGESAMT",
    /* es */ "PREGUNTAS TOTALES",
    /* pt */ "TOTAL DE PERGUNTAS",
    /* ru */ "ВСЕГО ВОПРОСОВ",
    /* pl */ "WSZYSTKIE PYTANIA",
    /* it */ "DOMANDE TOTALI",
    /* he */ "סך כל השאלות",
    /* ar */ "إجمالي الأسئلة",
    /* ja */ "問題数",
    /* id */ "TOTAL PERTANYAAN");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_solved = Row(
    /* en */ "SOLVED",
    /* fr */ "RÉSOLUES",
    /* de */ "GELÖST",
    /* es */ "RESUELTAS",
    /* pt */ "RESOLVIDAS",
    /* ru */ "РЕШЕНО",
    /* pl */ "ROZWIĄZANE",
    /* it */ "RISOLTE",
    /* he */ "נפתרו",
    /* ar */ "المحلولة",
    /* ja */ "正解済み",
    /* id */ "TERJAWAB");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_unsolved = Row(
    /* en */ "UNSOLVED",
    /* fr */ "NON RÉSOLUES",
    /* de */ "UNGELÖST",
    /* es */ "SIN RESOLVER",
    /* pt */ "NÃO RESOLVIDAS",
    /* ru */ "НЕ РЕШЕНО",
    /* pl */ "NIEROZWIĄZANE",
    /* it */ "NON RISOLTE",
    /* he */ "לא נפתרו",
    /* ar */ "غير المحلولة",
    /* ja */ "未正解",
    /* id */ "BELUM TERJAWAB");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_game_progress = Row(
    /* en */ "GAME PROGRESS",
    /* fr */ "PROGRESSION",
    /* de */ "SPIELFORTSCHRITT",
    /* es */ "PROGRESO",
    /* pt */ "PROGRESSO",
    /* ru */ "ПРОГРЕСС ИГРЫ",
    /* pl */ "POSTĘP GRY",
    /* it */ "PROGRESSI",
    /* he */ "התקדמות במשחק",
    /* ar */ "تقدم اللعبة",
    /* ja */ "ゲーム進行度",
    /* id */ "PROGRES GAME");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_hints_used = Row(
    /* en */ "TOTAL HINTS USED",
    /* fr */ "INDICES UTILISÉS",
    /* de */ "GENUTZTE TIPPS",
    /* es */ "PISTAS USADAS",
    /* pt */ "DICAS USADAS",
    /* ru */ "ИСПОЛЬЗОВАНО ПОДСКАЗОК",
    /* pl */ "UŻYTE PODPOWIEDZI",
    /* it */ "AIUTI USATI",
    /* he */ "רמזים שנוצלו",
    /* ar */ "التلميحات المستخدمة",
    /* ja */ "使用したヒント",
    /* id */ "PETUNJUK DIPAKAI");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_fails = Row(
    /* en */ "FAILED ATTEMPTS",
    /* fr */ "ESSAIS RATÉS",
    /* de */ "FEHLVERSUCHE",
    /* es */ "INTENTOS FALLIDOS",
    /* pt */ "TENTATIVAS ERRADAS",
    /* ru */ "НЕУДАЧНЫЕ ПОПЫТКИ",
    /* pl */ "NIEUDANE PRÓBY",
    /* it */ "TENTATIVI FALLITI",
    /* he */ "ניסיונות כושלים",
    /* ar */ "المحاولات الفاشلة",
    /* ja */ "失敗回数",
    /* id */ "PERCOBAAN GAGAL");

constinit const Languagecontroller::Translations Languagecontroller::settings_statistics_levels_completed = Row(
    /* en */ "LEVELS COMPLETED",
    /* fr */ "NIVEAUX TERMINÉS",
    /* de */ "ABGESCHLOSSENE LEVEL",
    /* es */ "NIVELES COMPLETADOS",
    /* pt */ "NÍVEIS CONCLUÍDOS",
    /* ru */ "ПРОЙДЕНО УРОВНЕЙ",
    /* pl */ "UKOŃCZONE POZIOMY",
    /* it */ "LIVELLI COMPLETATI",
    /* he */ "שלבים שהושלמו",
    /* ar */ "المستويات المكتملة",
    /* ja */ "クリアしたレベル",
    /* id */ "LEVEL SELESAI");

constinit const Languagecontroller::Translations Languagecontroller::rate_us_title = Row(
    /* en */ "HAVING FUN?",
    /* fr */ "VOUS VOUS AMUSEZ\u00A0?",
    /* de */ "MACHT ES SPASS?",
    /* es */ "¿TE DIVIERTES?",
    /* pt */ "ESTÁ SE DIVERTINDO?",
    /* ru */ "ВАМ НРАВИТСЯ?",
    /* pl */ "DOBRZE SIĘ BAWISZ?",
    /* it */ "TI STAI DIVERTENDO?",
    /* he */ "נהנים?",
    /* ar */ "هل تستمتع؟",
    /* ja */ "楽しんでいますか？",
    /* id */ "MENIKMATI GAME INI?");

constinit const Languagecontroller::Translations Languagecontroller::rate_us_description1 = Row(
    /* en */ "WOULD YOU LIKE TO RATE",
    /* fr */ "VOULEZ-VOUS NOTER",
    /* de */ "WIE GEFÄLLT IHNEN",
    /* es */ "¿QUIERES VALORAR",
    /* pt */ "GOSTARIA DE AVALIAR O",
    /* ru */ "ХОТИТЕ ОЦЕНИТЬ",
    /* pl */ "CHCESZ OCENIĆ GRĘ",
    /* it */ "VUOI VALUTARE",
    /* he */ "רוצים לדרג את",
    /* ar */ "هل تود تقييم",
    /* ja */ "楽しんでいただけたら",
    /* id */ "MAUKAH ANDA MENILAI");

constinit const Languagecontroller::Translations Languagecontroller::rate_us_description2 = Row(
    /* en */ "Brevanta?",
    /* fr */ "Brevanta\u00A0?",
    /* de */ "Brevanta?",
    /* es */ "Brevanta?",
    /* pt */ "Brevanta?",
    /* ru */ "Brevanta?",
    /* pl */ "Brevanta?",
    /* it */ "Brevanta?",
    /* he */ "Brevanta?",
    /* ar */ "Brevanta؟",
    /* ja */ "Brevantaを評価しませんか？",
    /* id */ "Brevanta?");

constinit const Languagecontroller::Translations Languagecontroller::rate_us_button_submit = Row(
    /* en */ "SUBMIT",
    /* fr */ "ENVOYER",
    /* de */ "SENDEN",
    /* es */ "ENVIAR",
    /* pt */ "ENVIAR",
    /* ru */ "ОТПРАВИТЬ",
    /* pl */ "WYŚLIJ",
    /* it */ "INVIA",
    /* he */ "שליחה",
    /* ar */ "إرسال",
    /* ja */ "送信",
    /* id */ "KIRIM");

constinit const Languagecontroller::Translations Languagecontroller::rate_us_button_no = Row(
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO, GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا، شكرًا",
    /* ja */ "結構です",
    /* id */ "TIDAK, TERIMA KASIH");

constinit const Languagecontroller::Translations Languagecontroller::write_to_us_title = Row(
    /* en */ "WRITE TO US",
    /* fr */ "ÉCRIVEZ-NOUS",
    /* de */ "SCHREIBEN SIE UNS",
    /* es */ "ESCRÍBENOS",
    /* pt */ "ESCREVA PARA NÓS",
    /* ru */ "НАПИШИТЕ НАМ",
    /* pl */ "NAPISZ DO NAS",
    /* it */ "SCRIVICI",
    /* he */ "פנייה אלינו",
    /* ar */ "راسلنا",
    /* ja */ "お問い合わせ",
    /* id */ "HUBUNGI KAMI");

constinit const Languagecontroller::Translations Languagecontroller::write_to_us_enter = Row(
    /* en */ "ENTER TEXT",
    /* fr */ "SAISISSEZ VOTRE TEXTE",
    /* de */ "TEXT EINGEBEN",
    /* es */ "ESCRIBE AQUÍ",
    /* pt */ "DIGITE O TEXTO",
    /* ru */ "ВВЕДИТЕ ТЕКСТ",
    /* pl */ "WPISZ TEKST",
    /* it */ "INSERISCI IL TESTO",
    /* he */ "הקלדת טקסט",
    /* ar */ "أدخل النص",
    /* ja */ "テキストを入力",
    /* id */ "MASUKKAN TEKS");

constinit const Languagecontroller::Translations Languagecontroller::no_internet_title = Row(
    /* en */ "NO INTERNET",
    /* fr */ "PAS D'INTERNET",
    /* de */ "KEIN INTERNET",
    /* es */ "SIN INTERNET",
    /* pt */ "SEM INTERNET",
    /* ru */ "НЕТ ИНТЕРНЕТА",
    /* pl */ "BRAK INTERNETU",
    /* it */ "NESSUNA CONNESSIONE",
    /* he */ "אין אינטרנט",
    /* ar */ "لا يوجد اتصال بالإنترنت",
    /* ja */ "インターネット未接続",
    /* id */ "TIDAK ADA INTERNET");

constinit const Languagecontroller::Translations Languagecontroller::no_internet_description = Row(
    /* en */ "PLEASE CHECK YOUR INTERNET CONNECTION",
    /* fr */ "VEUILLEZ VÉRIFIER VOTRE CONNEXION INTERNET",
    /* de */ "BITTE PRÜFEN SIE IHRE INTERNETVERBINDUNG",
    /* es */ "COMPRUEBA TU CONEXIÓN A INTERNET",
    /* pt */ "VERIFIQUE SUA CONEXÃO COM A INTERNET",
    /* ru */ "ПРОВЕРЬТЕ ПОДКЛЮЧЕНИЕ К ИНТЕРНЕТУ",
    /* pl */ "SPRAWDŹ POŁĄCZENIE Z INTERNETEM",
    /* it */ "CONTROLLA LA TUA CONNESSIONE A INTERNET",
    /* he */ "אנא בדקו את החיבור לאינטרנט",
    /* ar */ "يرجى التحقق من اتصالك بالإنترنت",
    /* ja */ "インターネット接続を確認してください",
    /* id */ "PERIKSA KONEKSI INTERNET ANDA");

constinit const Languagecontroller::Translations Languagecontroller::no_internet_try_again = Row(
    /* en */ "TRY AGAIN",
    /* fr */ "RÉESSAYER",
    /* de */ "ERNEUT VERSUCHEN",
    /* es */ "REINTENTAR",
    /* pt */ "TENTAR DE NOVO",
    /* ru */ "ПОВТОРИТЬ",
    /* pl */ "SPRÓBUJ PONOWNIE",
    /* it */ "RIPROVA",
    /* he */ "ניסיון נוסף",
    /* ar */ "حاول مجددًا",
    /* ja */ "再試行",
    /* id */ "COBA LAGI");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_title = Row(
    /* en */ "CHAMPIONS QUIZ",
    /* fr */ "QUIZ DES CHAMPIONS",
    /* de */ "CHAMPIONS-QUIZ",
    /* es */ "QUIZ DE CAMPEONES",
    /* pt */ "QUIZ DOS CAMPEÕES",
    /* ru */ "ВИКТОРИНА ЧЕМПИОНОВ",
    /* pl */ "QUIZ MISTRZÓW",
    /* it */ "QUIZ DEI CAMPIONI",
    /* he */ "חידון האלופים",
    /* ar */ "مسابقة الأبطال",
    /* ja */ "チャンピオンズクイズ",
    /* id */ "KUIS JUARA");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_locked_description = Row(
    /* en */ "ONCE YOU'VE COLLECTED ENOUGH STARS, YOU GET TO ENTER THE CHAMPIONS QUIZ.",
    /* fr */ "DÈS QUE VOUS AUREZ ASSEZ D'ÉTOILES, VOUS POURREZ ENTRER DANS LE QUIZ DES CHAMPIONS.",
    /* de */ "SOBALD SIE GENUG STERNE GESAMMELT HABEN, DÜRFEN SIE AM CHAMPIONS-QUIZ TEILNEHMEN.",
    /* es */ "CUANDO REÚNAS SUFICIENTES ESTRELLAS, PODRÁS ENTRAR EN EL QUIZ DE CAMPEONES.",
    /* pt */ "QUANDO JUNTAR ESTRELAS SUFICIENTES, VOCÊ PODERÁ ENTRAR NO QUIZ DOS CAMPEÕES.",
    /* ru */ "СОБЕРИТЕ ДОСТАТОЧНО ЗВЁЗД, ЧТОБЫ ПОПАСТЬ В ВИКТОРИНУ ЧЕМПИОНОВ.",
    /* pl */ "GDY ZBIERZESZ WYSTARCZAJĄCO DUŻO GWIAZDEK, WEJDZIESZ DO QUIZU MISTRZÓW.",
    /* it */ "QUANDO AVRAI RACCOLTO ABBASTANZA STELLE, POTRAI ENTRARE NEL QUIZ DEI CAMPIONI.",
    /* he */ "אחרי שתאספו מספיק כוכבים, תוכלו להיכנס לחידון האלופים.",
    /* ar */ "بعد أن تجمع ما يكفي من النجوم، يمكنك دخول مسابقة الأبطال.",
    /* ja */ "星を十分に集めると、チャンピオンズクイズに参加できます。",
    /* id */ "SETELAH MENGUMPULKAN CUKUP BINTANG, ANDA BISA MASUK KE KUIS JUARA.");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_locked_info = Row(
    /* en */ "COLLECT STARS TO UNLOCK CHAMPIONS QUIZ",
    /* fr */ "RÉCOLTEZ DES ÉTOILES POUR DÉBLOQUER LE QUIZ DES CHAMPIONS",
    /* de */ "SAMMELN SIE STERNE, UM DAS CHAMPIONS-QUIZ FREIZUSCHALTEN",
    /* es */ "REÚNE ESTRELLAS PARA DESBLOQUEAR EL QUIZ DE CAMPEONES",
    /* pt */ "JUNTE ESTRELAS PARA DESBLOQUEAR O QUIZ DOS CAMPEÕES",
    /* ru */ "СОБИРАЙТЕ ЗВЁЗДЫ, ЧТОБЫ ОТКРЫТЬ ВИКТОРИНУ ЧЕМПИОНОВ",
    /* pl */ "ZBIERAJ GWIAZDKI, ABY ODBLOKOWAĆ QUIZ MISTRZÓW",
    /* it */ "RACCOGLI STELLE PER SBLOCCARE IL QUIZ DEI CAMPIONI",
    /* he */ "אספו כוכבים כדי לפתוח את חידון האלופים",
    /* ar */ "اجمع النجوم لفتح مسابقة الأبطال",
    /* ja */ "星を集めてチャンピオンズクイズを解放しよう",
    /* id */ "KUMPULKAN BINTANG UNTUK MEMBUKA KUIS JUARA");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_locked_button = Row(
    /* en */ "KEEP PLAYING",
    /* fr */ "CONTINUER À JOUER",
    /* de */ "WEITERSPIELEN",
    /* es */ "SEGUIR JUGANDO",
    /* pt */ "CONTINUAR JOGANDO",
    /* ru */ "ИГРАТЬ ДАЛЬШЕ",
    /* pl */ "GRAJ DALEJ",
    /* it */ "CONTINUA A GIOCARE",
    /* he */ "המשך משחק",
    /* ar */ "واصل اللعب",
    /* ja */ "プレイを続ける",
    /* id */ "TERUS BERMAIN");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_unlock_description = Row(
    /* en */ "YOU CAN NOW ENTER THE CHAMPIONS QUIZ! \nPLAY {0} MYSTERY QUESTIONS A DAY! ",
    /* fr */ "VOUS POUVEZ MAINTENANT ENTRER DANS LE QUIZ DES CHAMPIONS\u00A0! \nJOUEZ {0} QUESTIONS MYSTÈRE PAR JOUR\u00A0! ",
    /* de */ "SIE KÖNNEN JETZT AM CHAMPIONS-QUIZ TEILNEHMEN! \nSPIELEN SIE {0} GEHEIME FRAGEN AM TAG! ",
    /* es */ "¡YA PUEDES ENTRAR EN EL QUIZ DE CAMPEONES! \n¡JUEGA {0} PREGUNTAS MISTERIOSAS AL DÍA! ",
    /* pt */ "AGORA VOCÊ PODE ENTRAR NO QUIZ DOS CAMPEÕES! \nJOGUE {0} PERGUNTAS MISTERIOSAS POR DIA! ",
    /* ru */ "ТЕПЕРЬ ВАМ ДОСТУПНА ВИКТОРИНА ЧЕМПИОНОВ! \nТАЙНЫХ ВОПРОСОВ В ДЕНЬ: {0}! ",
    /* pl */ "MOŻESZ JUŻ WEJŚĆ DO QUIZU MISTRZÓW! \nTAJEMNICZE PYTANIA CODZIENNIE: {0}! ",
    /* it */ "ORA PUOI ENTRARE NEL QUIZ DEI CAMPIONI! \nGIOCA {0} DOMANDE MISTERIOSE AL GIORNO! ",
    /* he */ "עכשיו אפשר להיכנס לחידון האלופים! \nשחקו {0} שאלות מסתוריות ביום! ",
    /* ar */ "يمكنك الآن دخول مسابقة الأبطال! \nالعب {0} من الأسئلة الغامضة يوميًا! ",
    /* ja */ "チャンピオンズクイズに参加できるようになりました！ \n1日{0}問のミステリー問題に挑戦しよう！ ",
    /* id */ "SEKARANG ANDA BISA MASUK KE KUIS JUARA! \nMAINKAN {0} PERTANYAAN MISTERI SETIAP HARI! ");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_unlock_enter = Row(
    /* en */ "ENTER",
    /* fr */ "ENTRER",
    /* de */ "TEILNEHMEN",
    /* es */ "ENTRAR",
    /* pt */ "ENTRAR",
    /* ru */ "ВОЙТИ",
    /* pl */ "WEJDŹ",
    /* it */ "ENTRA",
    /* he */ "כניסה",
    /* ar */ "ادخل",
    /* ja */ "参加する",
    /* id */ "MASUK");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_complete_description = Row(
    /* en */ "YOU FINISHED ALL THE QUESTIONS! COME BACK TOMORROW ",
    /* fr */ "VOUS AVEZ TERMINÉ TOUTES LES QUESTIONS\u00A0! REVENEZ DEMAIN ",
    /* de */ "SIE HABEN ALLE FRAGEN BEANTWORTET! KOMMEN SIE MORGEN WIEDER ",
    /* es */ "¡HAS TERMINADO TODAS LAS PREGUNTAS! VUELVE MAÑANA ",
    /* pt */ "VOCÊ TERMINOU TODAS AS PERGUNTAS! VOLTE AMANHÃ ",
    /* ru */ "ВЫ ОТВЕТИЛИ НА ВСЕ ВОПРОСЫ! ВОЗВРАЩАЙТЕСЬ ЗАВТРА ",
    /* pl */ "WSZYSTKIE PYTANIA ZA TOBĄ! WRÓĆ JUTRO ",
    /* it */ "HAI FINITO TUTTE LE DOMANDE! TORNA DOMANI ",
    /* he */ "סיימתם את כל השאלות! חזרו מחר ",
    /* ar */ "لقد أنهيت جميع الأسئلة! عُد غدًا ",
    /* ja */ "すべての問題をクリアしました！また明日挑戦してね ",
    /* id */ "ANDA SUDAH MENYELESAIKAN SEMUA PERTANYAAN! KEMBALI LAGI BESOK ");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_complete_info = Row(
    /* en */ "PLAY {0} MORE QUESTIONS TODAY!",
    /* fr */ "JOUEZ {0} AUTRES QUESTIONS AUJOURD'HUI\u00A0!",
    /* de */ "SPIELEN SIE NOCH HEUTE {0} WEITERE FRAGEN!",
    /* es */ "¡JUEGA {0} PREGUNTAS MÁS HOY!",
    /* pt */ "JOGUE MAIS {0} PERGUNTAS HOJE!",
    /* ru */ "ИГРАЙТЕ ЕЩЁ {0} ВОПРОСОВ СЕГОДНЯ!",
    /* pl */ "KOLEJNE PYTANIA NA DZIŚ: {0}!",
    /* it */ "GIOCA ALTRE {0} DOMANDE OGGI!",
    /* he */ "נחשו {0} שאלות נוספות היום!",
    /* ar */ "العب {0} من الأسئلة الإضافية اليوم!",
    /* ja */ "今日はあと{0}問プレイしよう！",
    /* id */ "MAINKAN {0} PERTANYAAN LAGI HARI INI!");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_complete_or_watch_video = Row(
    /* en */ "OR PLAY 1 MORE",
    /* fr */ "OU JOUEZ-EN 1 DE PLUS",
    /* de */ "ODER NOCH 1 SPIELEN",
    /* es */ "O JUEGA 1 MÁS",
    /* pt */ "OU JOGUE MAIS 1",
    /* ru */ "ИЛИ СЫГРАЙТЕ ЕЩЁ 1",
    /* pl */ "ALBO ZAGRAJ JESZCZE 1",
    /* it */ "O GIOCANE ANCORA 1",
    /* he */ "או שחקו עוד שאלה",
    /* ar */ "أو العب سؤالًا إضافيًا",
    /* ja */ "または1問追加でプレイ",
    /* id */ "ATAU MAIN 1 LAGI");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_are_you_sure_title = Row(
    /* en */ "ARE YOU SURE?",
    /* fr */ "ÊTES-VOUS SÛR\u00A0?",
    /* de */ "SIND SIE SICHER?",
    /* es */ "¿ESTÁS SEGURO?",
    /* pt */ "TEM CERTEZA?",
    /* ru */ "ВЫ УВЕРЕНЫ?",
    /* pl */ "CZY NA PEWNO?",
    /* it */ "SEI SICURO?",
    /* he */ "בטוחים?",
    /* ar */ "هل أنت متأكد؟",
    /* ja */ "本当によろしいですか？",
    /* id */ "ANDA YAKIN?");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_are_you_sure_subtitle = Row(
    /* en */ "YOU WILL LOSE 1 LIFE",
    /* fr */ "VOUS PERDREZ 1 VIE",
    /* de */ "SIE VERLIEREN 1 LEBEN",
    /* es */ "PERDERÁS 1 VIDA",
    /* pt */ "VOCÊ VAI PERDER 1 VIDA",
    /* ru */ "ВЫ ПОТЕРЯЕТЕ 1 ЖИЗНЬ",
    /* pl */ "STRACISZ 1 ŻYCIE",
    /* it */ "PERDERAI 1 VITA",
    /* he */ "תאבדו לב אחד",
    /* ar */ "ستخسر حياة واحدة",
    /* ja */ "ライフが1つ減ります",
    /* id */ "ANDA AKAN KEHILANGAN 1 NYAWA");

constinit const Languagecontroller::Translations Languagecontroller::champions_quiz_are_you_sure_button = Row(
    /* en */ "QUIT",
    /* fr */ "QUITTER",
    /* de */ "BEENDEN",
    /* es */ "SALIR",
    /* pt */ "SAIR",
    /* ru */ "ВЫЙТИ",
    /* pl */ "WYJDŹ",
    /* it */ "ESCI",
    /* he */ "יציאה",
    /* ar */ "خروج",
    /* ja */ "やめる",
    /* id */ "KELUAR");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_title = Row(
    /* en */ "LEADERBOARD",
    /* fr */ "CLASSEMENT",
    /* de */ "BESTENLISTE",
    /* es */ "CLASIFICACIÓN",
    /* pt */ "CLASSIFICAÇÃO",
    /* ru */ "ТАБЛИЦА ЛИДЕРОВ",
    /* pl */ "RANKING",
    /* it */ "CLASSIFICA",
    /* he */ "טבלת המובילים",
    /* ar */ "لوحة المتصدرين",
    /* ja */ "ランキング",
    /* id */ "PAPAN PERINGKAT");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_global = Row(
    /* en */ "WORLD",
    /* fr */ "MONDE",
    /* de */ "WELT",
    /* es */ "MUNDO",
    /* pt */ "MUNDO",
    /* ru */ "МИР",
    /* pl */ "ŚWIAT",
    /* it */ "MONDO",
    /* he */ "עולמי",
    /* ar */ "العالم",
    /* ja */ "世界",
    /* id */ "DUNIA");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_local = Row(
    /* en */ "LOCAL",
    /* fr */ "LOCAL",
    /* de */ "LOKAL",
    /* es */ "LOCAL",
    /* pt */ "LOCAL",
    /* ru */ "СТРАНА",
    /* pl */ "KRAJ",
    /* it */ "LOCALE",
    /* he */ "מקומי",
    /* ar */ "محلي",
    /* ja */ "国内",
    /* id */ "LOKAL");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_week = Row(
    /* en */ "WEEK",
    /* fr */ "SEMAINE",
    /* de */ "WOCHE",
    /* es */ "SEMANA",
    /* pt */ "SEMANA",
    /* ru */ "НЕДЕЛЯ",
    /* pl */ "TYDZIEŃ",
    /* it */ "SETTIMANA",
    /* he */ "שבוע",
    /* ar */ "الأسبوع",
    /* ja */ "週間",
    /* id */ "MINGGU");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_month = Row(
    /* en */ "MONTH",
    /* fr */ "MOIS",
    /* de */ "MONAT",
    /* es */ "MES",
    /* pt */ "MÊS",
    /* ru */ "МЕСЯЦ",
    /* pl */ "MIESIĄC",
    /* it */ "MESE",
    /* he */ "חודש",
    /* ar */ "الشهر",
    /* ja */ "月間",
    /* id */ "BULAN");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_alltime = Row(
    /* en */ "ALL-TIME",
    /* fr */ "GÉNÉRAL",
    /* de */ "GESAMT",
    /* es */ "HISTÓRICO",
    /* pt */ "GERAL",
    /* ru */ "ВСЁ ВРЕМЯ",
    /* pl */ "OGÓŁEM",
    /* it */ "GENERALE",
    /* he */ "כל הזמנים",
    /* ar */ "كل الأوقات",
    /* ja */ "総合",
    /* id */ "SEPANJANG MASA");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_choose_name_title = Row(
    /* en */ "CHOOSE NAME",
    /* fr */ "CHOISIR UN NOM",
    /* de */ "NAMEN WÄHLEN",
    /* es */ "ELIGE UN NOMBRE",
    /* pt */ "ESCOLHA UM NOME",
    /* ru */ "ВЫБЕРИТЕ ИМЯ",
    /* pl */ "WYBIERZ NAZWĘ",
    /* it */ "SCEGLI UN NOME",
    /* he */ "בחירת שם",
    /* ar */ "اختر اسمًا",
    /* ja */ "名前を決める",
    /* id */ "PILIH NAMA");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_choose_name_description = Row(
    /* en */ "CHOOSE THE NAME YOU WANT OTHERS TO SEE",
    /* fr */ "CHOISISSEZ LE NOM QUE LES AUTRES VERRONT",
    /* de */ "WÄHLEN SIE DEN NAMEN, DEN ANDERE SEHEN",
    /* es */ "ELIGE EL NOMBRE QUE VERÁN LOS DEMÁS",
    /* pt */ "ESCOLHA O NOME QUE OS OUTROS VÃO VER",
    /* ru */ "ВЫБЕРИТЕ ИМЯ, КОТОРОЕ УВИДЯТ ДРУГИЕ",
    /* pl */ "WYBIERZ NAZWĘ, KTÓRĄ ZOBACZĄ INNI",
    /* it */ "SCEGLI IL NOME CHE VEDRANNO GLI ALTRI",
    /* he */ "בחרו את השם שאחרים יראו",
    /* ar */ "اختر الاسم الذي سيراه الآخرون",
    /* ja */ "ほかのプレイヤーに表示される名前を選んでください",
    /* id */ "PILIH NAMA YANG AKAN DILIHAT PEMAIN LAIN");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_choose_name_placeholder = Row(
    /* en */ "ENTER NICKNAME...",
    /* fr */ "ENTREZ UN PSEUDO...",
    /* de */ "NICKNAME EINGEBEN...",
    /* es */ "ESCRIBE UN APODO...",
    /* pt */ "DIGITE UM APELIDO...",
    /* ru */ "ВВЕДИТЕ НИК...",
    /* pl */ "WPISZ PSEUDONIM...",
    /* it */ "INSERISCI UN NICKNAME...",
    /* he */ "הקלדת כינוי...",
    /* ar */ "أدخل اسمًا مستعارًا...",
    /* ja */ "ニックネームを入力...",
    /* id */ "MASUKKAN NAMA PANGGILAN...");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_choose_name_button = Row(
    /* en */ "OK",
    /* fr */ "OK",
    /* de */ "OK",
    /* es */ "OK",
    /* pt */ "OK",
    /* ru */ "ОК",
    /* pl */ "OK",
    /* it */ "OK",
    /* he */ "אישור",
    /* ar */ "موافق",
    /* ja */ "OK",
    /* id */ "OK");

constinit const Languagecontroller::Translations Languagecontroller::leaderboard_choose_name_note = Row(
    /* en */ "* YOU CAN CHANGE THIS NAME LATER",
    /* fr */ "* VOUS POURREZ CHANGER CE NOM PLUS TARD",
    /* de */ "* SIE KÖNNEN DEN NAMEN SPÄTER ÄNDERN",
    /* es */ "* PUEDES CAMBIAR ESTE NOMBRE MÁS TARDE",
    /* pt */ "* VOCÊ PODE MUDAR ESSE NOME DEPOIS",
    /* ru */ "* ИМЯ МОЖНО БУДЕТ ИЗМЕНИТЬ ПОЗЖЕ",
    /* pl */ "* NAZWĘ MOŻESZ ZMIENIĆ PÓŹNIEJ",
    /* it */ "* POTRAI CAMBIARE QUESTO NOME IN SEGUITO",
    /* he */ "* אפשר לשנות את השם בהמשך",
    /* ar */ "* يمكنك تغيير هذا الاسم لاحقًا",
    /* ja */ "※名前はあとで変更できます",
    /* id */ "* ANDA BISA MENGUBAH NAMA INI NANTI");

constinit const Languagecontroller::Translations Languagecontroller::luckyspin_spin_title = Row(
    /* en */ "SPIN",
    /* fr */ "TOURNER",
    /* de */ "DREHEN",
    /* es */ "GIRAR",
    /* pt */ "GIRAR",
    /* ru */ "КРУТИТЬ",
    /* pl */ "ZAKRĘĆ",
    /* it */ "GIRA",
    /* he */ "סיבוב",
    /* ar */ "أدِر",
    /* ja */ "回す",
    /* id */ "PUTAR");

constinit const Languagecontroller::Translations Languagecontroller::luckyspin_free_spin_in = Row(
    /* en */ "FREE SPIN IN:",
    /* fr */ "TOUR GRATUIT DANS\u00A0:",
    /* de */ "GRATIS-DREH IN:",
    /* es */ "GIRO GRATIS EN:",
    /* pt */ "GIRO GRÁTIS EM:",
    /* ru */ "БЕСПЛАТНО ЧЕРЕЗ:",
    /* pl */ "DARMOWY OBRÓT ZA:",
    /* it */ "GIRO GRATIS TRA:",
    /* he */ "סיבוב חינם בעוד:",
    /* ar */ "دورة مجانية بعد:",
    /* ja */ "無料スピンまで：",
    /* id */ "PUTARAN GRATIS DALAM:");

constinit const Languagecontroller::Translations Languagecontroller::luckyspin_refill_hearts = Row(
    /* en */ "REFILL ",
    /* fr */ "RECHARGE ",
    /* de */ "AUFFÜLLEN ",
    /* es */ "RECARGA ",
    /* pt */ "RECARGA ",
    /* ru */ "ПОПОЛНИТЬ ",
    /* pl */ "UZUPEŁNIJ ",
    /* it */ "RICARICA ",
    /* he */ "מילוי ",
    /* ar */ "تعبئة ",
    /* ja */ "回復 ",
    /* id */ "ISI ULANG ");

constinit const Languagecontroller::Translations Languagecontroller::store_title = Row(
    /* en */ "STORE",
    /* fr */ "BOUTIQUE",
    /* de */ "SHOP",
    /* es */ "TIENDA",
    /* pt */ "LOJA",
    /* ru */ "МАГАЗИН",
    /* pl */ "SKLEP",
    /* it */ "NEGOZIO",
    /* he */ "חנות",
    /* ar */ "المتجر",
    /* ja */ "ショップ",
    /* id */ "TOKO");

constinit const Languagecontroller::Translations Languagecontroller::store_free_coins_strip = Row(
    /* en */ "FREE COINS",
    /* fr */ "PIÈCES GRATUITES",
    /* de */ "GRATIS-MÜNZEN",
    /* es */ "MONEDAS GRATIS",
    /* pt */ "MOEDAS GRÁTIS",
    /* ru */ "БЕСПЛАТНЫЕ МОНЕТЫ",
    /* pl */ "DARMOWE MONETY",
    /* it */ "MONETE GRATIS",
    /* he */ "מטבעות חינם",
    /* ar */ "عملات مجانية",
    /* ja */ "無料コイン",
    /* id */ "KOIN GRATIS");

constinit const Languagecontroller::Translations Languagecontroller::store_our_games = Row(
    /* en */ "OUR GAMES",
    /* fr */ "NOS JEUX",
    /* de */ "UNSERE SPIELE",
    /* es */ "NUESTROS JUEGOS",
    /* pt */ "NOSSOS JOGOS",
    /* ru */ "НАШИ ИГРЫ",
    /* pl */ "NASZE GRY",
    /* it */ "I NOSTRI GIOCHI",
    /* he */ "המשחקים שלנו",
    /* ar */ "ألعابنا",
    /* ja */ "他のゲーム",
    /* id */ "GAME KAMI");

constinit const Languagecontroller::Translations Languagecontroller::store_get_coins = Row(
    /* en */ "GET {0} COINS",
    /* fr */ "OBTENEZ {0} PIÈCES",
    /* de */ "ERHALTEN SIE {0} MÜNZEN",
    /* es */ "CONSIGUE {0} MONEDAS",
    /* pt */ "GANHE {0} MOEDAS",
    /* ru */ "ПОЛУЧИТЕ {0} МОНЕТ",
    /* pl */ "ZDOBĄDŹ {0} MONET",
    /* it */ "OTTIENI {0} MONETE",
    /* he */ "קבל {0} מטבעות",
    /* ar */ "احصل على {0} من العملات",
    /* ja */ "{0} コイン",
    /* id */ "DAPATKAN {0} KOIN");

constinit const Languagecontroller::Translations Languagecontroller::store_collect = Row(
    /* en */ "COLLECT",
    /* fr */ "RÉCUPÉRER",
    /* de */ "EINSAMMELN",
    /* es */ "RECOGER",
    /* pt */ "COLETAR",
    /* ru */ "ЗАБРАТЬ",
    /* pl */ "ODBIERZ",
    /* it */ "RACCOGLI",
    /* he */ "איסוף",
    /* ar */ "اجمع",
    /* ja */ "受け取る",
    /* id */ "AMBIL");

constinit const Languagecontroller::Translations Languagecontroller::store_download = Row(
    /* en */ "DOWNLOAD NOW!",
    /* fr */ "TÉLÉCHARGER\u00A0!",
    /* de */ "JETZT LADEN!",
    /* es */ "¡DESCÁRGALO YA!",
    /* pt */ "BAIXE AGORA!",
    /* ru */ "СКАЧАТЬ СЕЙЧАС!",
    /* pl */ "POBIERZ TERAZ!",
    /* it */ "SCARICA ORA!",
    /* he */ "הורדה עכשיו!",
    /* ar */ "نزّلها الآن!",
    /* ja */ "今すぐダウンロード！",
    /* id */ "UNDUH SEKARANG!");

constinit const Languagecontroller::Translations Languagecontroller::store_whatsapp = Row(
    /* en */ "Check out this game and play with me ---> ",
    /* fr */ "Découvre ce jeu et joue avec moi ---> ",
    /* de */ "Schau dir dieses Spiel an und spiel mit mir ---> ",
    /* es */ "Mira este juego y juega conmigo ---> ",
    /* pt */ "Confira este jogo e jogue comigo ---> ",
    /* ru */ "Глянь эту игру и сыграй со мной ---> ",
    /* pl */ "Zobacz tę grę i zagraj ze mną ---> ",
    /* it */ "Guarda questo gioco e gioca con me ---> ",
    /* he */ "תראו את המשחק הזה ובואו לשחק איתי ← ",
    /* ar */ "جرّب هذه اللعبة والعب معي ← ",
    /* ja */ "このゲーム、一緒に遊ぼう！ ---> ",
    /* id */ "Coba game ini dan main bareng aku ---> ");

constinit const Languagecontroller::Translations Languagecontroller::watch_video_title = Row(
    /* en */ "WATCH VIDEO",
    /* fr */ "REGARDER UNE VIDÉO",
    /* de */ "VIDEO ANSEHEN",
    /* es */ "VER VIDEO",
    /* pt */ "ASSISTIR VÍDEO",
    /* ru */ "СМОТРЕТЬ ВИДЕО",
    /* pl */ "OBEJRZYJ WIDEO",
    /* it */ "GUARDA VIDEO",
    /* he */ "צפייה בסרטון",
    /* ar */ "شاهد فيديو",
    /* ja */ "動画を見る",
    /* id */ "TONTON VIDEO");

constinit const Languagecontroller::Translations Languagecontroller::watch_video_description = Row(
    /* en */ "25 FREE COINS, KEEP WATCHING TO GET AMAZING BONUSES!",
    /* fr */ "25 PIÈCES GRATUITES, CONTINUEZ À REGARDER POUR DE SUPERBES BONUS\u00A0!",
    /* de */ "25 GRATIS-MÜNZEN – SCHAUEN SIE WEITER FÜR TOLLE BONI!",
    /* es */ "25 MONEDAS GRATIS, ¡SIGUE VIENDO PARA CONSEGUIR BONOS INCREÍBLES!",
    /* pt */ "25 MOEDAS GRÁTIS, CONTINUE ASSISTINDO PARA GANHAR BÔNUS INCRÍVEIS!",
    /* ru */ "25 БЕСПЛАТНЫХ МОНЕТ! СМОТРИТЕ ДАЛЬШЕ И ПОЛУЧАЙТЕ ОТЛИЧНЫЕ БОНУСЫ!",
    /* pl */ "25 DARMOWYCH MONET! OGLĄDAJ DALEJ, ABY ZDOBYĆ NIESAMOWITE BONUSY!",
    /* it */ "25 MONETE GRATIS, CONTINUA A GUARDARE PER OTTENERE BONUS INCREDIBILI!",
    /* he */ "עשרים וחמישה מטבעות חינם, המשיכו לצפות כדי לקבל בונוסים מדהימים!",
    /* ar */ "25 عملة مجانية، واصل المشاهدة للحصول على مكافآت رائعة!",
    /* ja */ "25コイン無料！見続けてすごいボーナスをゲットしよう！",
    /* id */ "25 KOIN GRATIS, TERUS TONTON UNTUK DAPAT BONUS LUAR BIASA!");

constinit const Languagecontroller::Translations Languagecontroller::watch_video_button = Row(
    /* en */ "WATCH ",
    /* fr */ "REGARDER ",
    /* de */ "ANSEHEN ",
    /* es */ "VER ",
    /* pt */ "ASSISTIR ",
    /* ru */ "СМОТРЕТЬ ",
    /* pl */ "OBEJRZYJ ",
    /* it */ "GUARDA ",
    /* he */ "צפייה ",
    /* ar */ "شاهد ",
    /* ja */ "視聴 ",
    /* id */ "TONTON ");

constinit const Languagecontroller::Translations Languagecontroller::no_ads_available_title = Row(
    /* en */ "NO VIDEO AVAILABLE",
    /* fr */ "AUCUNE VIDÉO DISPONIBLE",
    /* de */ "KEIN VIDEO VERFÜGBAR",
    /* es */ "NO HAY VIDEOS DISPONIBLES",
    /* pt */ "NENHUM VÍDEO DISPONÍVEL",
    /* ru */ "ВИДЕО НЕДОСТУПНО",
    /* pl */ "WIDEO NIEDOSTĘPNE",
    /* it */ "NESSUN VIDEO DISPONIBILE",
    /* he */ "אין סרטון זמין",
    /* ar */ "لا يوجد فيديو متاح",
    /* ja */ "視聴できる動画がありません",
    /* id */ "VIDEO TIDAK TERSEDIA");

constinit const Languagecontroller::Translations Languagecontroller::no_ads_available_button = Row(
    /* en */ "TRY AGAIN",
    /* fr */ "RÉESSAYER",
    /* de */ "ERNEUT VERSUCHEN",
    /* es */ "REINTENTAR",
    /* pt */ "TENTAR DE NOVO",
    /* ru */ "ПОВТОРИТЬ",
    /* pl */ "SPRÓBUJ PONOWNIE",
    /* it */ "RIPROVA",
    /* he */ "ניסיון נוסף",
    /* ar */ "حاول مجددًا",
    /* ja */ "再試行",
    /* id */ "COBA LAGI");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_15min_title = Row(
    /* en */ "Don't Miss It!",
    /* fr */ "Ne manquez pas ça\u00A0!",
    /* de */ "Nicht verpassen!",
    /* es */ "¡No te lo pierdas!",
    /* pt */ "Não perca!",
    /* ru */ "Не пропустите!",
    /* pl */ "Nie przegap!",
    /* it */ "Non perdertelo!",
    /* he */ "אל תפספסו!",
    /* ar */ "لا تفوّت الفرصة!",
    /* ja */ "お見逃しなく！",
    /* id */ "Jangan sampai ketinggalan!");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_15min_description = Row(
    /* en */ "We sent you 50 free coins. Come back and play!",
    /* fr */ "Nous vous avons envoyé 50 pièces gratuites. Revenez JOUER\u00A0!",
    /* de */ "Wir haben Ihnen 50 Gratis-Münzen geschickt. Kommen Sie zurück und SPIELEN Sie!",
    /* es */ "Te enviamos 50 monedas gratis. ¡Vuelve y JUEGA!",
    /* pt */ "Enviamos 50 moedas grátis para você. Volte e JOGUE!",
    /* ru */ "Мы отправили вам 50 бесплатных монет. Возвращайтесь и ИГРАЙТЕ!",
    /* pl */ "Wysłaliśmy Ci 50 darmowych monet. Wróć i GRAJ!",
    /* it */ "Ti abbiamo inviato 50 monete gratis. Torna a GIOCARE!",
    /* he */ "שלחנו לכם 50 מטבעות חינם. חזרו לשחק!",
    /* ar */ "أرسلنا لك 50 عملة مجانية. عُد والعب الآن!",
    /* ja */ "無料コインを50枚プレゼントしました。戻ってきてプレイしよう！",
    /* id */ "Kami mengirimkan 50 koin gratis untuk Anda. Ayo kembali dan MAIN!");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_day1_title = Row(
    /* en */ "Ready, Set, Go!",
    /* fr */ "À vos marques, prêts, partez\u00A0!",
    /* de */ "Auf die Plätze, fertig, los!",
    /* es */ "¡Preparados, listos, ya!",
    /* pt */ "Preparar, apontar, já!",
    /* ru */ "На старт, внимание, марш!",
    /* pl */ "Do biegu, gotowi, start!",
    /* it */ "Pronti, partenza, via!",
    /* he */ "למקומות, היכון, צא!",
    /* ar */ "استعد، تأهب، انطلق!",
    /* ja */ "位置について、よーい、スタート！",
    /* id */ "Bersedia, siap, mulai!");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_day1_description = Row(
    /* en */ "We sent you 100 free coins! Don’t tell anyone :)",
    /* fr */ "Nous vous avons envoyé 100 pièces gratuites\u00A0! Ne le dites à personne :)",
    /* de */ "Wir haben Ihnen 100 Gratis-Münzen geschickt! Nicht weitersagen :)",
    /* es */ "¡Te enviamos 100 monedas gratis! No se lo digas a nadie :)",
    /* pt */ "Enviamos 100 moedas grátis para você! Não conte para ninguém :)",
    /* ru */ "Мы отправили вам 100 бесплатных монет! Никому не говорите :)",
    /* pl */ "Wysłaliśmy Ci 100 darmowych monet! Nikomu nie mów :)",
    /* it */ "Ti abbiamo inviato 100 monete gratis! Non dirlo a nessuno :)",
    /* he */ "שלחנו לכם 100 מטבעות חינם! אל תספרו לאף אחד :)",
    /* ar */ "أرسلنا لك 100 عملة مجانية! لا تخبر أحدًا :)",
    /* ja */ "無料コインを100枚プレゼント！誰にも内緒だよ :)",
    /* id */ "Kami mengirimkan 100 koin gratis untuk Anda! Jangan bilang siapa-siapa :)");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_day2_title = Row(
    /* en */ "🎁 Pick Your Rewards! 🎁",
    /* fr */ "🎁 Récupérez vos récompenses\u00A0! 🎁",
    /* de */ "🎁 Holen Sie sich Ihre Belohnungen! 🎁",
    /* es */ "🎁 ¡Recoge tus premios! 🎁",
    /* pt */ "🎁 Pegue suas recompensas! 🎁",
    /* ru */ "🎁 Заберите свои награды! 🎁",
    /* pl */ "🎁 Odbierz swoje nagrody! 🎁",
    /* it */ "🎁 Ritira i tuoi premi! 🎁",
    /* he */ "🎁 אספו את הפרסים שלכם! 🎁",
    /* ar */ "🎁 اجمع مكافآتك! 🎁",
    /* ja */ "🎁 報酬を受け取ろう！ 🎁",
    /* id */ "🎁 Ambil hadiah Anda! 🎁");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_day2_description = Row(
    /* en */ "We sent you 100 free coins. We are waiting for you!",
    /* fr */ "Nous vous avons envoyé 100 pièces gratuites. On vous attend\u00A0!",
    /* de */ "Wir haben Ihnen 100 Gratis-Münzen geschickt. Wir warten auf Sie!",
    /* es */ "Te enviamos 100 monedas gratis. ¡Te estamos esperando!",
    /* pt */ "Enviamos 100 moedas grátis para você. Estamos esperando por você!",
    /* ru */ "Мы отправили вам 100 бесплатных монет. Мы вас ждём!",
    /* pl */ "Wysłaliśmy Ci 100 darmowych monet. Czekamy na Ciebie!",
    /* it */ "Ti abbiamo inviato 100 monete gratis. Ti stiamo aspettando!",
    /* he */ "שלחנו לכם 100 מטבעות חינם. אנחנו מחכים לכם!",
    /* ar */ "أرسلنا لك 100 عملة مجانية. نحن بانتظارك!",
    /* ja */ "無料コインを100枚プレゼントしました。お待ちしています！",
    /* id */ "Kami mengirimkan 100 koin gratis untuk Anda. Kami menunggu Anda!");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_day3_title = Row(
    /* en */ "Last Chance To Win",
    /* fr */ "Dernière chance de gagner",
    /* de */ "Letzte Chance zu gewinnen",
    /* es */ "Última oportunidad para ganar",
    /* pt */ "Última chance de ganhar",
    /* ru */ "Последний шанс выиграть",
    /* pl */ "Ostatnia szansa na wygraną",
    /* it */ "Ultima occasione per vincere",
    /* he */ "הזדמנות אחרונה לזכות",
    /* ar */ "فرصتك الأخيرة للفوز",
    /* ja */ "獲得のラストチャンス",
    /* id */ "Kesempatan terakhir untuk menang");

constinit const Languagecontroller::Translations Languagecontroller::notification_onboarding_day3_description = Row(
    /* en */ "We sent you 150 free coins! Don’t tell your friends :)",
    /* fr */ "Nous vous avons envoyé 150 pièces gratuites\u00A0! N’en parlez pas à vos amis :)",
    /* de */ "Wir haben Ihnen 150 Gratis-Münzen geschickt! Verraten Sie es nicht Ihren Freunden :)",
    /* es */ "¡Te enviamos 150 monedas gratis! No se lo digas a tus amigos :)",
    /* pt */ "Enviamos 150 moedas grátis para você! Não conte para seus amigos :)",
    /* ru */ "Мы отправили вам 150 бесплатных монет! Только не говорите друзьям :)",
    /* pl */ "Wysłaliśmy Ci 150 darmowych monet! Nie mów znajomym :)",
    /* it */ "Ti abbiamo inviato 150 monete gratis! Non dirlo ai tuoi amici :)",
    /* he */ "שלחנו לכם 150 מטבעות חינם! אל תספרו לחברים :)",
    /* ar */ "أرسلنا لك 150 عملة مجانية! لا تخبر أصدقاءك :)",
    /* ja */ "無料コインを150枚プレゼント！友だちには内緒だよ :)",
    /* id */ "Kami mengirimkan 150 koin gratis untuk Anda! Jangan bilang teman-teman :)");

constinit const Languagecontroller::Translations Languagecontroller::notification_day7ghost_title = Row(
    /* en */ "⚽🧠 Can You Guess The Football Player? 🔍⚽",
    /* fr */ "⚽🧠 Saurez-vous deviner ce joueur de foot\u00A0? 🔍⚽",
    /* de */ "⚽🧠 Können Sie den Fußballspieler erraten? 🔍⚽",
    /* es */ "⚽🧠 ¿Adivinas quién es el futbolista? 🔍⚽",
    /* pt */ "⚽🧠 Você consegue adivinhar o jogador? 🔍⚽",
    /* ru */ "⚽🧠 Угадаете футболиста? 🔍⚽",
    /* pl */ "⚽🧠 Zgadniesz, kim jest ten piłkarz? 🔍⚽",
    /* it */ "⚽🧠 Riesci a indovinare il calciatore? 🔍⚽",
    /* he */ "⚽🧠 תצליחו לנחש מי השחקן? 🔍⚽",
    /* ar */ "⚽🧠 هل يمكنك تخمين لاعب كرة القدم؟ 🔍⚽",
    /* ja */ "⚽🧠 このサッカー選手がわかるかな？ 🔍⚽",
    /* id */ "⚽🧠 Bisakah Anda menebak pemain sepak bola ini? 🔍⚽");

constinit const Languagecontroller::Translations Languagecontroller::notification_day7ghost_description = Row(
    /* en */ "Click here to show everyone your skills!",
    /* fr */ "Cliquez ici pour montrer vos talents à tout le monde\u00A0!",
    /* de */ "Tippen Sie hier und zeigen Sie allen Ihr Können!",
    /* es */ "¡Toca aquí y demuestra a todos lo que sabes!",
    /* pt */ "Toque aqui e mostre a todos do que você é capaz!",
    /* ru */ "Нажмите, чтобы показать всем своё мастерство!",
    /* pl */ "Kliknij tutaj i pokaż wszystkim, co potrafisz!",
    /* it */ "Clicca qui e mostra a tutti la tua bravura!",
    /* he */ "לחצו כאן והראו לכולם מה אתם שווים!",
    /* ar */ "اضغط هنا وأظهر مهاراتك للجميع!",
    /* ja */ "ここをタップして腕前を見せつけよう！",
    /* id */ "Klik di sini dan tunjukkan kemampuan Anda kepada semua orang!");

constinit const Languagecontroller::Translations Languagecontroller::notification_day30ghost_title = Row(
    /* en */ "We Miss You! 💔",
    /* fr */ "Vous nous manquez\u00A0! 💔",
    /* de */ "Wir vermissen Sie! 💔",
    /* es */ "¡Te echamos de menos! 💔",
    /* pt */ "Sentimos sua falta! 💔",
    /* ru */ "Мы скучаем! 💔",
    /* pl */ "Tęsknimy za Tobą! 💔",
    /* it */ "Ci manchi! 💔",
    /* he */ "מתגעגעים אליכם! 💔",
    /* ar */ "اشتقنا إليك! 💔",
    /* ja */ "あなたがいなくて寂しいです！ 💔",
    /* id */ "Kami rindu Anda! 💔");

constinit const Languagecontroller::Translations Languagecontroller::notification_day30ghost_description = Row(
    /* en */ "Come back and start guessing again! The football players are waiting for you to guess them (and so are we!)",
    /* fr */ "Revenez et recommencez à deviner\u00A0! Les joueurs attendent que vous les deviniez (et nous aussi\u00A0!)",
    /* de */ "Kommen Sie zurück und raten Sie wieder mit! Die Fußballspieler warten darauf, von Ihnen erraten zu werden (und wir auch!)",
    /* es */ "¡Vuelve y empieza a adivinar otra vez! Los futbolistas esperan que los adivines (¡y nosotros también!)",
    /* pt */ "Volte e comece a adivinhar de novo! Os jogadores estão esperando você adivinhá-los (e nós também!)",
    /* ru */ "Возвращайтесь и снова угадывайте! Футболисты ждут, когда вы их угадаете (и мы тоже!)",
    /* pl */ "Wróć i zacznij znów zgadywać! Piłkarze czekają, aż ich odgadniesz (my też!)",
    /* it */ "Torna e ricomincia a indovinare! I calciatori aspettano che tu li indovini (e anche noi!)",
    /* he */ "חזרו ותתחילו לנחש שוב! השחקנים מחכים שתנחשו אותם (וגם אנחנו!)",
    /* ar */ "عد وابدأ التخمين من جديد! لاعبو كرة القدم ينتظرون أن تخمّنهم (ونحن أيضًا!)",
    /* ja */ "戻ってきて、また当てよう！サッカー選手たちがあなたを待っています（私たちも！）",
    /* id */ "Ayo kembali dan mulai menebak lagi! Para pemain sepak bola menunggu untuk Anda tebak (begitu juga kami!)");

constinit const Languagecontroller::Translations Languagecontroller::notification_hearts_refill_title = Row(
    /* en */ "❤️ Lives Refilled! ❤️",
    /* fr */ "❤️ Vies rechargées\u00A0! ❤️",
    /* de */ "❤️ Leben aufgefüllt! ❤️",
    /* es */ "❤️ ¡Vidas recargadas! ❤️",
    /* pt */ "❤️ Vidas recarregadas! ❤️",
    /* ru */ "❤️ Жизни восстановлены! ❤️",
    /* pl */ "❤️ Życia uzupełnione! ❤️",
    /* it */ "❤️ Vite ricaricate! ❤️",
    /* he */ "❤️ הלבבות התמלאו! ❤️",
    /* ar */ "❤️ تم تجديد الأرواح! ❤️",
    /* ja */ "❤️ ライフが回復しました！ ❤️",
    /* id */ "❤️ Nyawa sudah penuh! ❤️");

constinit const Languagecontroller::Translations Languagecontroller::notification_hearts_refill_description = Row(
    /* en */ "Can you guess the football player?",
    /* fr */ "Saurez-vous deviner ce joueur de foot\u00A0?",
    /* de */ "Können Sie den Fußballspieler erraten?",
    /* es */ "¿Adivinas quién es el futbolista?",
    /* pt */ "Você consegue adivinhar o jogador?",
    /* ru */ "Угадаете футболиста?",
    /* pl */ "Zgadniesz, kim jest ten piłkarz?",
    /* it */ "Riesci a indovinare il calciatore?",
    /* he */ "תצליחו לנחש מי השחקן?",
    /* ar */ "هل يمكنك تخمين لاعب كرة القدم؟",
    /* ja */ "このサッカー選手がわかるかな？",
    /* id */ "Bisakah Anda menebak pemain sepak bola ini?");

constinit const Languagecontroller::Translations Languagecontroller::notification_lucky_wheel_title = Row(
    /* en */ "🎰 Lucky Wheel Is Ready! 🎰",
    /* fr */ "🎰 La roue de la fortune est prête\u00A0! 🎰",
    /* de */ "🎰 Das Glücksrad ist bereit! 🎰",
    /* es */ "🎰 ¡La ruleta de la suerte está lista! 🎰",
    /* pt */ "🎰 A roleta da sorte está pronta! 🎰",
    /* ru */ "🎰 Колесо удачи готово! 🎰",
    /* pl */ "🎰 Koło fortuny czeka! 🎰",
    /* it */ "🎰 La ruota della fortuna è pronta! 🎰",
    /* he */ "🎰 גלגל המזל מוכן! 🎰",
    /* ar */ "🎰 عجلة الحظ جاهزة! 🎰",
    /* ja */ "🎰 ラッキールーレットの準備ができました！ 🎰",
    /* id */ "🎰 Roda keberuntungan sudah siap! 🎰");

constinit const Languagecontroller::Translations Languagecontroller::notification_lucky_wheel_description = Row(
    /* en */ "Feeling lucky? Spin the wheel and win prizes to help you guess more football players!",
    /* fr */ "Vous vous sentez chanceux\u00A0? Faites tourner la roue et gagnez des prix pour deviner encore plus de joueurs\u00A0!",
    /* de */ "Lust auf ein bisschen Glück? Drehen Sie am Glücksrad und gewinnen Sie Preise, mit denen Sie noch mehr Fußballspieler erraten!",
    /* es */ "¿Te sientes con suerte? ¡Gira la ruleta y gana premios para adivinar más futbolistas!",
    /* pt */ "Está com sorte? Gire a roleta e ganhe prêmios para adivinhar mais jogadores!",
    /* ru */ "Чувствуете удачу? Крутите колесо и выигрывайте призы, которые помогут угадать больше футболистов!",
    /* pl */ "Masz dziś szczęście? Zakręć kołem i wygrywaj nagrody, które pomogą Ci odgadnąć więcej piłkarzy!",
    /* it */ "Ti senti fortunato? Gira la ruota e vinci premi per indovinare più calciatori!",
    /* he */ "מרגישים בני מזל? סובבו את הגלגל וזכו בפרסים שיעזרו לכם לנחש עוד שחקנים!",
    /* ar */ "هل تشعر بالحظ؟ أدر العجلة واربح جوائز تساعدك على تخمين المزيد من اللاعبين!",
    /* ja */ "運試ししてみませんか？ルーレットを回して、もっとサッカー選手を当てるための賞品をゲットしよう！",
    /* id */ "Merasa beruntung? Putar rodanya dan menangkan hadiah untuk membantu Anda menebak lebih banyak pemain sepak bola!");

constinit const Languagecontroller::Translations Languagecontroller::notification_lucky_wheel_reminder_title = Row(
    /* en */ "🎰 Spin The Wheel! 🎰",
    /* fr */ "🎰 Faites tourner la roue\u00A0! 🎰",
    /* de */ "🎰 Drehen Sie am Rad! 🎰",
    /* es */ "🎰 ¡Gira la ruleta! 🎰",
    /* pt */ "🎰 Gire a roleta! 🎰",
    /* ru */ "🎰 Крутите колесо! 🎰",
    /* pl */ "🎰 Zakręć kołem! 🎰",
    /* it */ "🎰 Gira la ruota! 🎰",
    /* he */ "🎰 סובבו את הגלגל! 🎰",
    /* ar */ "🎰 أدر العجلة! 🎰",
    /* ja */ "🎰 ルーレットを回そう！ 🎰",
    /* id */ "🎰 Putar rodanya! 🎰");

constinit const Languagecontroller::Translations Languagecontroller::notification_lucky_wheel_reminder_description = Row(
    /* en */ "You forgot to spin the wheel. Click here to spin now!",
    /* fr */ "Vous avez oublié de faire tourner la roue. Cliquez ici pour tourner maintenant\u00A0!",
    /* de */ "Sie haben vergessen, am Rad zu drehen. Tippen Sie hier, um jetzt zu drehen!",
    /* es */ "Olvidaste girar la ruleta. ¡Toca aquí para girarla ahora!",
    /* pt */ "Você esqueceu de girar a roleta. Toque aqui para girar agora!",
    /* ru */ "Вы забыли покрутить колесо. Нажмите, чтобы крутить прямо сейчас!",
    /* pl */ "Nie zapomnij zakręcić kołem! Kliknij tutaj, aby zakręcić teraz!",
    /* it */ "Hai dimenticato di girare la ruota. Clicca qui per girarla ora!",
    /* he */ "שכחתם לסובב את הגלגל. לחצו כאן כדי לסובב עכשיו!",
    /* ar */ "نسيت تدوير العجلة. اضغط هنا لتدويرها الآن!",
    /* ja */ "ルーレットを回し忘れていますよ。ここをタップして今すぐ回そう！",
    /* id */ "Anda lupa memutar roda. Klik di sini untuk memutarnya sekarang!");

constinit const Languagecontroller::Translations Languagecontroller::notification_collect_popup_title = Row(
    /* en */ "CONGRATULATIONS!",
    /* fr */ "FÉLICITATIONS\u00A0!",
    /* de */ "GLÜCKWUNSCH!",
    /* es */ "¡FELICIDADES!",
    /* pt */ "PARABÉNS!",
    /* ru */ "ПОЗДРАВЛЯЕМ!",
    /* pl */ "GRATULACJE!",
    /* it */ "CONGRATULAZIONI!",
    /* he */ "כל הכבוד!",
    /* ar */ "تهانينا!",
    /* ja */ "おめでとう！",
    /* id */ "SELAMAT!");

constinit const Languagecontroller::Translations Languagecontroller::notification_collect_popup_description = Row(
    /* en */ "FREE BONUS FROM US!",
    /* fr */ "UN BONUS GRATUIT RIEN QUE POUR VOUS\u00A0!",
    /* de */ "EIN GRATIS-BONUS VON UNS!",
    /* es */ "¡UN BONO GRATIS DE NUESTRA PARTE!",
    /* pt */ "UM BÔNUS GRÁTIS PARA VOCÊ!",
    /* ru */ "БЕСПЛАТНЫЙ БОНУС ОТ НАС!",
    /* pl */ "DARMOWY BONUS OD NAS!",
    /* it */ "UN BONUS GRATIS DA PARTE NOSTRA!",
    /* he */ "בונוס חינם מאיתנו!",
    /* ar */ "مكافأة مجانية منا!",
    /* ja */ "無料ボーナスをプレゼント！",
    /* id */ "BONUS GRATIS DARI KAMI!");

constinit const Languagecontroller::Translations Languagecontroller::notification_collect_popup_button = Row(
    /* en */ "COLLECT",
    /* fr */ "RÉCUPÉRER",
    /* de */ "EINSAMMELN",
    /* es */ "RECOGER",
    /* pt */ "COLETAR",
    /* ru */ "ЗАБРАТЬ",
    /* pl */ "ODBIERZ",
    /* it */ "RACCOGLI",
    /* he */ "איסוף",
    /* ar */ "اجمع",
    /* ja */ "受け取る",
    /* id */ "AMBIL");

constinit const Languagecontroller::Translations Languagecontroller::position_goalkeeper = Row(
    /* en */ "GOALKEEPER",
    /* fr */ "GARDIEN",
    /* de */ "TORWART",
    /* es */ "PORTERO",
    /* pt */ "GOLEIRO",
    /* ru */ "ВРАТАРЬ",
    /* pl */ "BRAMKARZ",
    /* it */ "PORTIERE",
    /* he */ "שוער",
    /* ar */ "حارس مرمى",
    /* ja */ "ゴールキーパー",
    /* id */ "KIPER");

constinit const Languagecontroller::Translations Languagecontroller::position_defender = Row(
    /* en */ "DEFENDER",
    /* fr */ "DÉFENSEUR",
    /* de */ "VERTEIDIGER",
    /* es */ "DEFENSA",
    /* pt */ "DEFENSOR",
    /* ru */ "ЗАЩИТНИК",
    /* pl */ "OBROŃCA",
    /* it */ "DIFENSORE",
    /* he */ "מגן",
    /* ar */ "مدافع",
    /* ja */ "ディフェンダー",
    /* id */ "BEK");

constinit const Languagecontroller::Translations Languagecontroller::position_midfielder = Row(
    /* en */ "MIDFIELDER",
    /* fr */ "MILIEU",
    /* de */ "MITTELFELDSPIELER",
    /* es */ "CENTROCAMPISTA",
    /* pt */ "MEIO-CAMPISTA",
    /* ru */ "ПОЛУЗАЩИТНИК",
    /* pl */ "POMOCNIK",
    /* it */ "CENTROCAMPISTA",
    /* he */ "קשר",
    /* ar */ "لاعب وسط",
    /* ja */ "ミッドフィルダー",
    /* id */ "GELANDANG");

constinit const Languagecontroller::Translations Languagecontroller::position_forward = Row(
    /* en */ "FORWARD",
    /* fr */ "ATTAQUANT",
    /* de */ "STÜRMER",
    /* es */ "DELANTERO",
    /* pt */ "ATACANTE",
    /* ru */ "НАПАДАЮЩИЙ",
    /* pl */ "NAPASTNIK",
    /* it */ "ATTACCANTE",
    /* he */ "חלוץ",
    /* ar */ "مهاجم",
    /* ja */ "フォワード",
    /* id */ "PENYERANG");

constinit const Languagecontroller::Translations Languagecontroller::ads_consent_title = Row(
    /* en */ "VIDEOS FOR REWARDS",
    /* fr */ "VIDÉOS CONTRE RÉCOMPENSES",
    /* de */ "VIDEOS FÜR BELOHNUNGEN",
    /* es */ "VÍDEOS CON PREMIO",
    /* pt */ "VÍDEOS COM PRÊMIOS",
    /* ru */ "ВИДЕО ЗА НАГРАДЫ",
    /* pl */ "FILMY ZA NAGRODY",
    /* it */ "VIDEO CON PREMI",
    /* he */ "סרטונים תמורת פרסים",
    /* ar */ "فيديوهات مقابل مكافآت",
    /* ja */ "動画で報酬",
    /* id */ "VIDEO BERHADIAH");

constinit const Languagecontroller::Translations Languagecontroller::ads_consent_description = Row(
    /* en */ "WATCH SHORT VIDEOS ABOUT OUR GAMES TO EARN COINS, HEARTS AND SPINS. THEY COME FROM OUR OWN SERVER, AND NOTHING ABOUT YOU IS COLLECTED TO SHOW THEM.",
    /* fr */ "REGARDEZ DE COURTES VIDÉOS SUR NOS JEUX POUR GAGNER DES PIÈCES, DES CŒURS ET DES TOURS. ELLES VIENNENT DE NOTRE PROPRE SERVEUR, ET RIEN N'EST COLLECTÉ SUR VOUS POUR LES AFFICHER.",
    /* de */ "SIEH DIR KURZE VIDEOS ÜBER UNSERE SPIELE AN UND VERDIENE MÜNZEN, HERZEN UND DREHUNGEN. SIE KOMMEN VON UNSEREM EIGENEN SERVER, UND ES WIRD NICHTS ÜBER DICH GESAMMELT, UM SIE ZU ZEIGEN.",
    /* es */ "MIRA VÍDEOS CORTOS SOBRE NUESTROS JUEGOS PARA GANAR MONEDAS, CORAZONES Y GIROS. VIENEN DE NUESTRO PROPIO SERVIDOR Y NO SE RECOPILA NADA SOBRE TI PARA MOSTRARLOS.",
    /* pt */ "ASSISTA A VÍDEOS CURTOS SOBRE NOSSOS JOGOS PARA GANHAR MOEDAS, CORAÇÕES E GIROS. ELES VÊM DO NOSSO PRÓPRIO SERVIDOR, E NADA SOBRE VOCÊ É COLETADO PARA EXIBI-LOS.",
    /* ru */ "СМОТРИТЕ КОРОТКИЕ ВИДЕО О НАШИХ ИГРАХ И ПОЛУЧАЙТЕ МОНЕТЫ, СЕРДЦА И ВРАЩЕНИЯ. ОНИ ПРИХОДЯТ С НАШЕГО СОБСТВЕННОГО СЕРВЕРА, И ДЛЯ ИХ ПОКАЗА О ВАС НИЧЕГО НЕ СОБИРАЕТСЯ.",
    /* pl */ "OGLĄDAJ KRÓTKIE FILMY O NASZYCH GRACH, ABY ZDOBYWAĆ MONETY, SERCA I OBROTY. POCHODZĄ Z NASZEGO WŁASNEGO SERWERA, A DO ICH WYŚWIETLANIA NIE ZBIERAMY O TOBIE ŻADNYCH DANYCH.",
    /* it */ "GUARDA BREVI VIDEO SUI NOSTRI GIOCHI PER GUADAGNARE MONETE, CUORI E GIRI. ARRIVANO DAL NOSTRO SERVER E PER MOSTRARLI NON RACCOGLIAMO NULLA SU DI TE.",
    /* he */ "צפו בסרטונים קצרים על המשחקים שלנו וקבלו מטבעות, לבבות וסיבובים. הם מגיעים מהשרת שלנו, ולא נאסף עליכם שום מידע כדי להציג אותם.",
    /* ar */ "شاهد فيديوهات قصيرة عن ألعابنا لتربح العملات والقلوب والدورات. تأتي من خادمنا الخاص، ولا نجمع أي شيء عنك لعرضها.",
    /* ja */ "私たちのゲームの短い動画を見て、コイン、ハート、スピンを手に入れよう。動画は私たち自身のサーバーから届き、表示のためにあなたの情報を集めることはありません。",
    /* id */ "TONTON VIDEO PENDEK TENTANG GAME KAMI UNTUK MENDAPATKAN KOIN, HATI, DAN PUTARAN. VIDEO BERASAL DARI SERVER KAMI SENDIRI, DAN TIDAK ADA DATA TENTANG ANDA YANG DIKUMPULKAN UNTUK MENAMPILKANNYA.");

constinit const Languagecontroller::Translations Languagecontroller::ads_consent_allow = Row(
    /* en */ "ALLOW",
    /* fr */ "AUTORISER",
    /* de */ "ERLAUBEN",
    /* es */ "PERMITIR",
    /* pt */ "PERMITIR",
    /* ru */ "РАЗРЕШИТЬ",
    /* pl */ "ZEZWÓL",
    /* it */ "CONSENTI",
    /* he */ "אישור",
    /* ar */ "السماح",
    /* ja */ "許可する",
    /* id */ "IZINKAN");

constinit const Languagecontroller::Translations Languagecontroller::ads_consent_decline = Row(
    /* en */ "NO THANKS",
    /* fr */ "NON MERCI",
    /* de */ "NEIN DANKE",
    /* es */ "NO, GRACIAS",
    /* pt */ "NÃO, OBRIGADO",
    /* ru */ "НЕТ, СПАСИБО",
    /* pl */ "NIE, DZIĘKUJĘ",
    /* it */ "NO, GRAZIE",
    /* he */ "לא תודה",
    /* ar */ "لا، شكرًا",
    /* ja */ "結構です",
    /* id */ "TIDAK, TERIMA KASIH");

}  // namespace game
