/*
 * Supplies additional messages in seventeen languages and puts them into the shared text table.
 * Once the hook is installed, a language change first sets the program's regular texts and then
 * these. The getters read from the table and fall back to the built-in English wording when the
 * table does not hold a message yet. Markers in angle brackets stay unfilled in the table; a
 * number is put into a copy when a message is asked for. The hook therefore has to be in place
 * before the language change that is to bring the messages in.
 */
#include "u_prog_texts.h"

#include <algorithm>
#include <iterator>

#include "SprResGlobal.h"

namespace {
// By language id (SprConsts): English, German, Danish, Brazilian Portuguese,
// Spanish, Simplified Chinese, French, Russian, Dutch, Italian, Japanese,
// Serbian, Polish, Arabic, Korean, Bulgarian, Hungarian.
const char* const kZeroCharacters[SprLanguageCount] = {
    "Zero characters (NUL) in the text: <X>. A text box cannot show them: each is shown as the replacement "
    "character U+FFFD (\xEF\xBF\xBD); the rest of the text is unchanged.",
    "Nullzeichen (NUL) im Text: <X>. Ein Textfeld kann sie nicht anzeigen: Jedes wird als Ersatzzeichen U+FFFD "
    "(\xEF\xBF\xBD) angezeigt; der übrige Text bleibt unverändert.",
    "Nultegn (NUL) i teksten: <X>. Et tekstfelt kan ikke vise dem: hvert vises som erstatningstegnet U+FFFD "
    "(\xEF\xBF\xBD); resten af teksten er uændret.",
    "Caracteres nulos (NUL) no texto: <X>. Uma caixa de texto não pode exibi-los: cada um é exibido como o "
    "caractere de substituição U+FFFD (\xEF\xBF\xBD); o restante do texto permanece inalterado.",
    "Caracteres nulos (NUL) en el texto: <X>. Un cuadro de texto no puede mostrarlos: cada uno se muestra como el "
    "carácter de reemplazo U+FFFD (\xEF\xBF\xBD); el resto del texto no cambia.",
    "文本中的空字符 (NUL)：<X>。文本框无法显示这些字符：每个都显示为替换字符 U+FFFD (\xEF\xBF\xBD)；文本的其余部分保持不变。",
    "Caractères nuls (NUL) dans le texte: <X>. Une zone de texte ne peut pas les afficher: chacun est "
    "affiché comme le caractère de remplacement U+FFFD (\xEF\xBF\xBD); le reste du texte est inchangé.",
    "Нулевых символов (NUL) в тексте: <X>. Текстовое поле не может их отобразить: каждый показан как символ "
    "замены U+FFFD (\xEF\xBF\xBD); остальной текст не изменён.",
    "Nultekens (NUL) in de tekst: <X>. Een tekstvak kan ze niet weergeven: elk wordt weergegeven als het "
    "vervangingsteken U+FFFD (\xEF\xBF\xBD); de rest van de tekst is ongewijzigd.",
    "Caratteri nulli (NUL) nel testo: <X>. Una casella di testo non può mostrarli: ciascuno è mostrato come il "
    "carattere sostitutivo U+FFFD (\xEF\xBF\xBD); il resto del testo è invariato.",
    "テキスト内のヌル文字 (NUL)：<X>。テキストボックスではこれらを表示できません。それぞれ置換文字 U+FFFD "
    "(\xEF\xBF\xBD) として表示されます。テキストのその他の部分は変更されていません。",
    "Нултих знакова (NUL) у тексту: <X>. Текстуално поље не може да их прикаже: сваки је приказан као знак "
    "замене U+FFFD (\xEF\xBF\xBD); остатак текста је непромењен.",
    "Znaki zerowe (NUL) w tekście: <X>. Pole tekstowe nie może ich wyświetlić: każdy jest wyświetlany jako znak "
    "zastępczy U+FFFD (\xEF\xBF\xBD); reszta tekstu pozostaje bez zmian.",
    "الأحرف الصفرية (NUL) في النص: <X>. لا يمكن لمربع النص عرضها: يُعرض كل منها كحرف الاستبدال U+FFFD "
    "(\xEF\xBF\xBD)؛ وباقي النص دون تغيير.",
    "텍스트의 널 문자(NUL): <X>. 텍스트 상자는 이 문자를 표시할 수 없습니다. 각각 대체 문자 U+FFFD(\xEF\xBF\xBD)로 "
    "표시되며 나머지 텍스트는 변경되지 않습니다.",
    "Нулеви знаци (NUL) в текста: <X>. Текстовото поле не може да ги покаже: всеки е показан като заместващия "
    "знак U+FFFD (\xEF\xBF\xBD); останалият текст е непроменен.",
    "Nulla karakterek (NUL) a szövegben: <X>. Egy szövegmező nem tudja megjeleníteni őket: mindegyik az U+FFFD "
    "(\xEF\xBF\xBD) helyettesítő karakterként jelenik meg; a szöveg többi része változatlan.",
};

// The messages that name a limit or the real problem of an input, by language
// as above, in the order of their entries from ProgTextRegexTooComplex on.
const char* const kLimitTexts[][SprLanguageCount] = {
    {
        "The regular expression is too complex for this text: its search ran out of steps before it could finish. Simplify the expression or count a shorter text.",
        "Der reguläre Ausdruck ist für diesen Text zu komplex: Die Suche hat ihr Schrittlimit erreicht, bevor sie fertig war. Vereinfachen Sie den Ausdruck oder zählen Sie einen kürzeren Text.",
        "Det regulære udtryk er for komplekst til denne tekst: søgningen nåede sin grænse for trin, før den blev færdig. Forenkl udtrykket, eller tæl en kortere tekst.",
        "A expressão regular é complexa demais para este texto: a busca atingiu o limite de passos antes de terminar. Simplifique a expressão ou conte um texto mais curto.",
        "La expresión regular es demasiado compleja para este texto: la búsqueda alcanzó su límite de pasos antes de terminar. Simplifique la expresión o cuente un texto más corto.",
        "对于此文本，该正则表达式过于复杂：搜索在完成之前已达到步数上限。请简化表达式或统计较短的文本。",
        "L’expression régulière est trop complexe pour ce texte: la recherche a atteint sa limite d’étapes avant de se terminer. Simplifiez l’expression ou comptez un texte plus court.",
        "Регулярное выражение слишком сложно для этого текста: поиск исчерпал лимит шагов, не успев завершиться. Упростите выражение или подсчитайте более короткий текст.",
        "De reguliere expressie is te complex voor deze tekst: het zoeken bereikte de limiet van stappen voordat het klaar was. Vereenvoudig de expressie of tel een kortere tekst.",
        "L’espressione regolare è troppo complessa per questo testo: la ricerca ha raggiunto il limite di passi prima di terminare. Semplifica l’espressione o conta un testo più breve.",
        "この正規表現はこのテキストには複雑すぎます。検索が完了する前にステップ数の上限に達しました。式を簡単にするか、より短いテキストをカウントしてください。",
        "Регуларни израз је превише сложен за овај текст: претрага је достигла ограничење корака пре него што је завршена. Поједноставите израз или пребројте краћи текст.",
        "Wyrażenie regularne jest zbyt złożone dla tego tekstu: wyszukiwanie osiągnęło limit kroków, zanim się zakończyło. Uprość wyrażenie lub policz krótszy tekst.",
        "التعبير النمطي معقد جداً بالنسبة لهذا النص: بلغ البحث حدّ الخطوات قبل أن ينتهي. بسّط التعبير أو عُدّ نصاً أقصر.",
        "이 텍스트에 비해 정규식이 너무 복잡합니다. 검색이 끝나기 전에 단계 한도에 도달했습니다. 식을 단순하게 하거나 더 짧은 텍스트를 세십시오.",
        "Регулярният израз е твърде сложен за този текст: търсенето достигна ограничението си на стъпки, преди да завърши. Опростете израза или пребройте по-кратък текст.",
        "A reguláris kifejezés túl összetett ehhez a szöveghez: a keresés elérte a lépéskorlátot, mielőtt befejeződött volna. Egyszerűsítse a kifejezést, vagy számoljon meg egy rövidebb szöveget.",
    },
    {
        "The word length can be at most <X> syllables. Enter a number or a range such as \"3-7\".",
        "Die Wortlänge kann höchstens <X> Silben betragen. Geben Sie eine Zahl oder einen Bereich wie \"3-7\" ein.",
        "Ordlængden kan højst være <X> stavelser. Angiv et tal eller et interval som \"3-7\".",
        "O comprimento da palavra pode ser no máximo <X> sílabas. Digite um número ou um intervalo como \"3-7\".",
        "La longitud de palabra puede ser como máximo de <X> sílabas. Introduzca un número o un rango como \"3-7\".",
        "单词长度最多为 <X> 个音节。请输入一个数字或一个范围，例如“3-7”。",
        "La longueur des mots est au plus de <X> syllabes. Saisissez un nombre ou une plage comme \"3-7\".",
        "Длина слова может быть не больше <X> слогов. Введите число или диапазон, например «3-7».",
        "De woordlengte kan hoogstens <X> lettergrepen zijn. Voer een getal of een bereik zoals \"3-7\" in.",
        "La lunghezza delle parole può essere al massimo di <X> sillabe. Inserisci un numero o un intervallo come \"3-7\".",
        "単語の長さは最大 <X> 音節です。数値または「3-7」のような範囲を入力してください。",
        "Дужина речи може бити највише <X> слогова. Унесите број или опсег као што је \"3-7\".",
        "Długość słowa może wynosić najwyżej <X> sylab. Wpisz liczbę lub zakres, np. \"3-7\".",
        "يمكن أن يبلغ طول الكلمة <X> مقطع كحد أقصى. أدخل رقماً أو نطاقاً مثل \"3-7\".",
        "단어 길이는 최대 <X>음절입니다. 숫자 또는 \"3-7\"과 같은 범위를 입력하십시오.",
        "Дължината на думата може да бъде най-много <X> срички. Въведете число или диапазон като \"3-7\".",
        "A szóhossz legfeljebb <X> szótag lehet. Adjon meg egy számot vagy egy tartományt, például \"3-7\".",
    },
    {
        "At most <X> words can be created at once.",
        "Es können höchstens <X> Wörter auf einmal erstellt werden.",
        "Der kan højst oprettes <X> ord ad gangen.",
        "No máximo <X> palavras podem ser criadas de uma vez.",
        "Se pueden crear como máximo <X> palabras a la vez.",
        "一次最多可以创建 <X> 个单词。",
        "Au plus <X> mots peuvent être créés à la fois.",
        "За один раз можно создать не больше <X> слов.",
        "Er kunnen hoogstens <X> woorden tegelijk worden gemaakt.",
        "Si possono creare al massimo <X> parole alla volta.",
        "一度に作成できる単語は最大 <X> 個です。",
        "Одједном се може направити највише <X> речи.",
        "Jednorazowo można utworzyć najwyżej <X> słów.",
        "يمكن إنشاء <X> كلمة كحد أقصى في المرة الواحدة.",
        "한 번에 최대 <X>개의 단어를 만들 수 있습니다.",
        "Наведнъж могат да се създадат най-много <X> думи.",
        "Egyszerre legfeljebb <X> szó hozható létre.",
    },
    {
        "At most <X> letter groups can be made from the characters to count. List fewer characters or count shorter groups.",
        "Aus den zu zählenden Zeichen können höchstens <X> Buchstabengruppen gebildet werden. Geben Sie weniger Zeichen an oder zählen Sie kürzere Gruppen.",
        "Der kan højst dannes <X> bogstavgrupper af de tegn, der skal tælles. Angiv færre tegn, eller tæl kortere grupper.",
        "No máximo <X> grupos de letras podem ser formados a partir dos caracteres a contar. Indique menos caracteres ou conte grupos mais curtos.",
        "Con los caracteres que se van a contar se pueden formar como máximo <X> grupos de letras. Indique menos caracteres o cuente grupos más cortos.",
        "要统计的字符最多只能组成 <X> 个字母组。请指定较少的字符或统计较短的字母组。",
        "Les caractères à compter peuvent former au plus <X> groupes de lettres. Indiquez moins de caractères ou comptez des groupes plus courts.",
        "Из символов для подсчёта можно составить не более <X> буквенных групп. Укажите меньше символов или подсчитывайте более короткие группы.",
        "Met de te tellen tekens kunnen hoogstens <X> lettergroepen worden gevormd. Geef minder tekens op of tel kortere groepen.",
        "Con i caratteri da contare si possono formare al massimo <X> gruppi di lettere. Indica meno caratteri o conta gruppi più brevi.",
        "カウントする文字から作れる文字グループは最大 <X> 個です。文字を減らすか、より短いグループをカウントしてください。",
        "Од знакова за бројање може се направити највише <X> група слова. Наведите мање знакова или бројите краће групе.",
        "Ze znaków do zliczenia można utworzyć najwyżej <X> grup liter. Podaj mniej znaków lub licz krótsze grupy.",
        "يمكن تكوين <X> مجموعة أحرف كحد أقصى من الأحرف المراد عدّها. حدّد أحرفاً أقل أو عُدّ مجموعات أقصر.",
        "셀 문자로 만들 수 있는 글자 묶음은 최대 <X>개입니다. 문자를 줄이거나 더 짧은 묶음을 세십시오.",
        "От знаците за броене могат да се образуват най-много <X> буквени групи. Посочете по-малко знаци или бройте по-кратки групи.",
        "A megszámlálandó karakterekből legfeljebb <X> betűcsoport képezhető. Adjon meg kevesebb karaktert, vagy számoljon rövidebb csoportokat.",
    },
    {
        "A random syllable list can be made from at most <X> characters. Enter fewer characters.",
        "Eine zufällige Silbenliste kann aus höchstens <X> Zeichen gebildet werden. Geben Sie weniger Zeichen ein.",
        "En tilfældig stavelsesliste kan dannes af højst <X> tegn. Indtast færre tegn.",
        "Uma lista de sílabas aleatória pode ser formada a partir de no máximo <X> caracteres. Digite menos caracteres.",
        "Una lista de sílabas aleatoria puede formarse con un máximo de <X> caracteres. Escriba menos caracteres.",
        "随机音节表最多只能由 <X> 个字符生成。请输入较少的字符。",
        "Une liste de syllabes aléatoire peut être formée d’au plus <X> caractères. Saisissez moins de caractères.",
        "Случайный список слогов можно составить не более чем из <X> символов. Введите меньше символов.",
        "Een willekeurige lettergrepenlijst kan uit hoogstens <X> tekens worden gemaakt. Voer minder tekens in.",
        "Un elenco di sillabe casuale può essere formato al massimo da <X> caratteri. Inserisci meno caratteri.",
        "ランダムな音節リストは最大 <X> 文字から作成できます。文字数を減らしてください。",
        "Насумична листа слогова може се направити од највише <X> знакова. Унесите мање знакова.",
        "Losową listę sylab można utworzyć z najwyżej <X> znaków. Wpisz mniej znaków.",
        "يمكن إنشاء قائمة مقاطع عشوائية من <X> حرف كحد أقصى. أدخل أحرفاً أقل.",
        "무작위 음절 목록은 최대 <X>개의 문자로 만들 수 있습니다. 문자를 줄여 입력하십시오.",
        "Случаен списък от срички може да се състави от най-много <X> знака. Въведете по-малко знаци.",
        "Véletlen szótaglista legfeljebb <X> karakterből készíthető. Adjon meg kevesebb karaktert.",
    },
    {
        "The frequencies of the syllable list add up to more than <X>. Make them smaller.",
        "Die Häufigkeiten der Silbenliste ergeben zusammen mehr als <X>. Verringern Sie sie.",
        "Hyppighederne i stavelseslisten giver tilsammen mere end <X>. Gør dem mindre.",
        "As frequências da lista de sílabas somam mais de <X>. Diminua-as.",
        "Las frecuencias de la lista de sílabas suman más de <X>. Redúzcalas.",
        "音节列表的频率总和超过 <X>。请减小这些频率。",
        "La somme des fréquences de la liste de syllabes dépasse <X>. Réduisez-les.",
        "Сумма частот списка слогов больше <X>. Уменьшите частоты.",
        "De frequenties van de lettergrepenlijst tellen op tot meer dan <X>. Maak ze kleiner.",
        "La somma delle frequenze dell’elenco di sillabe supera <X>. Riducile.",
        "音節リストの頻度の合計が <X> を超えています。頻度を小さくしてください。",
        "Збир учесталости у листи слогова већи је од <X>. Смањите их.",
        "Suma częstotliwości listy sylab przekracza <X>. Zmniejsz je.",
        "مجموع تكرارات قائمة المقاطع أكبر من <X>. قلّل التكرارات.",
        "음절 목록의 빈도 합계가 <X>을(를) 넘습니다. 빈도를 줄이십시오.",
        "Сборът от честотите в списъка със срички е повече от <X>. Намалете ги.",
        "A szótaglista gyakoriságainak összege több mint <X>. Csökkentse őket.",
    },
    {
        "A number range can hold at most <X> numbers.",
        "Ein Zahlenbereich kann höchstens <X> Zahlen umfassen.",
        "Et talinterval kan højst indeholde <X> tal.",
        "Um intervalo de números pode conter no máximo <X> números.",
        "Un rango de números puede contener como máximo <X> números.",
        "数字范围最多可以包含 <X> 个数字。",
        "Une plage de nombres peut contenir au plus <X> nombres.",
        "Диапазон чисел может содержать не больше <X> чисел.",
        "Een getallenbereik kan hoogstens <X> getallen bevatten.",
        "Un intervallo di numeri può contenere al massimo <X> numeri.",
        "数値の範囲に含められる数は最大 <X> 個です。",
        "Опсег бројева може садржати највише <X> бројева.",
        "Zakres liczb może obejmować najwyżej <X> liczb.",
        "يمكن أن يضم نطاق الأرقام <X> رقم كحد أقصى.",
        "숫자 범위에는 최대 <X>개의 숫자를 넣을 수 있습니다.",
        "Диапазонът от числа може да съдържа най-много <X> числа.",
        "Egy számtartomány legfeljebb <X> számot tartalmazhat.",
    },
    {
        "This run could make more text than the result box can hold: at most <X> bytes (the number of words × the longest word length × the longest syllable of the list, with the text already in the box). Create fewer or shorter words, or clear the result box.",
        "Dieser Durchlauf könnte mehr Text erzeugen, als das Ergebnisfeld aufnehmen kann: höchstens <X> Bytes (Anzahl der Wörter × größte Wortlänge × längste Silbe der Liste, zusammen mit dem Text, der bereits im Feld steht). Erstellen Sie weniger oder kürzere Wörter, oder leeren Sie das Ergebnisfeld.",
        "Denne kørsel kan give mere tekst, end resultatfeltet kan rumme: højst <X> byte (antal ord × største ordlængde × længste stavelse i listen, sammen med teksten, der allerede står i feltet). Opret færre eller kortere ord, eller ryd resultatfeltet.",
        "Esta execução poderia gerar mais texto do que a caixa de resultado comporta: no máximo <X> bytes (número de palavras × maior comprimento de palavra × sílaba mais longa da lista, junto com o texto que já está na caixa). Crie menos palavras ou palavras mais curtas, ou limpe a caixa de resultado.",
        "Esta ejecución podría generar más texto del que cabe en el cuadro de resultado: como máximo <X> bytes (número de palabras × mayor longitud de palabra × sílaba más larga de la lista, junto con el texto que ya está en el cuadro). Cree menos palabras o palabras más cortas, o vacíe el cuadro de resultado.",
        "本次运行生成的文本可能超出结果框的容量：最多 <X> 字节（单词数 × 最大单词长度 × 列表中最长的音节，加上框中已有的文本）。请创建更少或更短的单词，或清空结果框。",
        "Cette exécution pourrait produire plus de texte que la zone de résultat ne peut en contenir: au plus <X> octets (nombre de mots × plus grande longueur de mot × plus longue syllabe de la liste, avec le texte déjà présent dans la zone). Créez moins de mots ou des mots plus courts, ou videz la zone de résultat.",
        "Этот запуск может создать больше текста, чем вмещает поле результата: не больше <X> байт (число слов × наибольшая длина слова × самый длинный слог списка, вместе с текстом, который уже есть в поле). Создайте меньше слов или более короткие слова либо очистите поле результата.",
        "Deze uitvoering kan meer tekst maken dan het resultaatvak kan bevatten: hoogstens <X> bytes (aantal woorden × grootste woordlengte × langste lettergreep van de lijst, samen met de tekst die al in het vak staat). Maak minder of kortere woorden, of maak het resultaatvak leeg.",
        "Questa esecuzione potrebbe produrre più testo di quanto la casella del risultato possa contenere: al massimo <X> byte (numero di parole × lunghezza massima delle parole × sillaba più lunga dell’elenco, insieme al testo già presente nella casella). Crea meno parole o parole più brevi, oppure svuota la casella del risultato.",
        "この実行では、結果ボックスに入りきらないテキストが作成される可能性があります。上限は <X> バイトです（単語数 × 最大の単語の長さ × リスト内の最長の音節、ボックスにすでにあるテキストを含む）。単語の数を減らすか短くするか、結果ボックスを空にしてください。",
        "Ово покретање могло би да направи више текста него што поље резултата може да прими: највише <X> бајтова (број речи × највећа дужина речи × најдужи слог листе, заједно са текстом који је већ у пољу). Направите мање или краће речи или испразните поље резултата.",
        "To uruchomienie mogłoby utworzyć więcej tekstu, niż pomieści pole wyniku: najwyżej <X> bajtów (liczba słów × największa długość słowa × najdłuższa sylaba listy, razem z tekstem, który już jest w polu). Utwórz mniej lub krótsze słowa albo wyczyść pole wyniku.",
        "قد ينتج هذا التشغيل نصاً أكثر مما يتسع له مربع النتيجة: <X> بايت كحد أقصى (عدد الكلمات × أكبر طول للكلمة × أطول مقطع في القائمة، مع النص الموجود في المربع). أنشئ كلمات أقل أو أقصر، أو امسح مربع النتيجة.",
        "이번 실행은 결과 상자에 들어갈 수 있는 것보다 많은 텍스트를 만들 수 있습니다. 최대 <X>바이트입니다(단어 수 × 가장 긴 단어 길이 × 목록에서 가장 긴 음절, 상자에 이미 있는 텍스트 포함). 더 적거나 더 짧은 단어를 만들거나 결과 상자를 비우십시오.",
        "Това изпълнение може да създаде повече текст, отколкото полето за резултата може да побере: най-много <X> байта (брой думи × най-голяма дължина на думата × най-дългата сричка от списъка, заедно с текста, който вече е в полето). Създайте по-малко или по-кратки думи или изчистете полето за резултата.",
        "Ez a futtatás több szöveget hozhat létre, mint amennyit az eredménymező befogadhat: legfeljebb <X> bájt (szavak száma × legnagyobb szóhossz × a lista leghosszabb szótagja, a mezőben már lévő szöveggel együtt). Hozzon létre kevesebb vagy rövidebb szót, vagy ürítse ki az eredménymezőt.",
    },
    {
        "Nothing was written: the name ends in no extension of the formats this command saves. End it in one of these: <X>.",
        "Es wurde nichts geschrieben: Der Name endet auf keine Erweiterung der Formate, die dieser Befehl speichert. Beenden Sie ihn mit einer dieser: <X>.",
        "Intet blev skrevet: navnet ender ikke på en filtype for de formater, som denne kommando gemmer. Afslut det med en af disse: <X>.",
        "Nada foi gravado: o nome não termina com uma extensão dos formatos que este comando salva. Termine-o com uma destas: <X>.",
        "No se escribió nada: el nombre no termina en una extensión de los formatos que guarda este comando. Termínelo en una de estas: <X>.",
        "未写入任何内容：名称的扩展名不属于此命令可保存的格式。请以下列扩展名之一结尾：<X>。",
        "Rien n’a été écrit: le nom ne se termine par aucune extension des formats que cette commande enregistre. Terminez-le par l’une de celles-ci: <X>.",
        "Ничего не записано: имя не оканчивается расширением ни одного из форматов, которые сохраняет эта команда. Завершите его одним из них: <X>.",
        "Er is niets geschreven: de naam eindigt niet op een extensie van de formaten die deze opdracht opslaat. Laat hem eindigen op een van deze: <X>.",
        "Non è stato scritto nulla: il nome non termina con un’estensione dei formati che questo comando salva. Terminalo con una di queste: <X>.",
        "何も書き込まれませんでした。名前の拡張子が、このコマンドで保存できる形式のどれにも当てはまりません。次のいずれかで終わる名前にしてください: <X>。",
        "Ништа није записано: име се не завршава екстензијом ниједног формата који ова команда чува. Завршите га једном од ових: <X>.",
        "Nic nie zapisano: nazwa nie kończy się rozszerzeniem żadnego z formatów, które zapisuje to polecenie. Zakończ ją jednym z tych: <X>.",
        "لم يُكتب شيء: لا ينتهي الاسم بامتداد أيٍّ من الصيغ التي يحفظها هذا الأمر. اجعله ينتهي بأحد هذه الامتدادات: <X>.",
        "아무것도 기록되지 않았습니다. 이름이 이 명령이 저장하는 형식의 확장자로 끝나지 않습니다. 다음 중 하나로 끝나게 하십시오: <X>.",
        "Нищо не е записано: името не завършва с разширение на форматите, които тази команда записва. Завършете го с едно от тези: <X>.",
        "Semmi sem lett kiírva: a név nem a parancs által mentett formátumok egyikének kiterjesztésére végződik. Fejezze be ezek egyikével: <X>.",
    },
    {
        "(and <X> more)",
        "(und <X> weitere)",
        "(og <X> flere)",
        "(e mais <X>)",
        "(y <X> más)",
        "（另有 <X> 个）",
        "(et <X> de plus)",
        "(и ещё <X>)",
        "(en nog <X>)",
        "(e altre <X>)",
        "（ほか <X> 個）",
        "(и још <X>)",
        "(i <X> więcej)",
        "(و<X> أخرى)",
        "(외 <X>개)",
        "(и още <X>)",
        "(és még <X>)",
    },
    {
        "<X> characters of the text cannot be written in the code page <C>: the file was saved without them. The code page <D> holds the whole text.",
        "<X> Zeichen des Textes können in der Codepage <C> nicht geschrieben werden: Die Datei wurde ohne sie gespeichert. Die Codepage <D> fasst den ganzen Text.",
        "<X> tegn i teksten kan ikke skrives i tegntabellen <C>: filen blev gemt uden dem. Tegntabellen <D> kan rumme hele teksten.",
        "<X> caracteres do texto não podem ser gravados na página de código <C>: o arquivo foi salvo sem eles. A página de código <D> comporta o texto inteiro.",
        "<X> caracteres del texto no se pueden escribir en la página de códigos <C>: el archivo se guardó sin ellos. La página de códigos <D> admite todo el texto.",
        "文本中有 <X> 个字符无法以代码页 <C> 写入：文件保存时不含这些字符。代码页 <D> 可以容纳全部文本。",
        "<X> caractères du texte ne peuvent pas être écrits dans la page de codes <C>: le fichier a été enregistré sans eux. La page de codes <D> contient tout le texte.",
        "Символов текста, которые нельзя записать в кодовой странице <C>: <X>. Файл сохранён без них. Кодовая страница <D> вмещает весь текст.",
        "<X> tekens van de tekst kunnen niet in de codetabel <C> worden geschreven: het bestand is zonder deze tekens opgeslagen. De codetabel <D> bevat de hele tekst.",
        "<X> caratteri del testo non possono essere scritti nella tabella codici <C>: il file è stato salvato senza di essi. La tabella codici <D> contiene tutto il testo.",
        "テキストの <X> 文字はコードページ <C> で書き込めません。ファイルはそれらの文字なしで保存されました。コードページ <D> ならテキスト全体を保持できます。",
        "<X> знакова текста не може да се запише у кодној страници <C>: датотека је сачувана без њих. Кодна страница <D> обухвата цео текст.",
        "<X> znaków tekstu nie można zapisać w stronie kodowej <C>: plik zapisano bez nich. Strona kodowa <D> obejmuje cały tekst.",
        "لا يمكن كتابة <X> حرفاً من النص في صفحة الترميز <C>: حُفظ الملف بدونها. صفحة الترميز <D> تتسع للنص كله.",
        "텍스트의 문자 <X>개는 코드 페이지 <C>(으)로 쓸 수 없습니다. 파일은 이 문자 없이 저장되었습니다. 코드 페이지 <D>은(는) 텍스트 전체를 담을 수 있습니다.",
        "<X> знака от текста не могат да бъдат записани в кодовата страница <C>: файлът е запазен без тях. Кодовата страница <D> побира целия текст.",
        "A szöveg <X> karaktere nem írható a(z) <C> kódlapon: a fájl nélkülük lett mentve. A(z) <D> kódlap a teljes szöveget tartalmazza.",
    },
    {
        "<X> characters of the text cannot be written in the code page <C>: the file holds question marks (\"?\") in their place. The code page <D> holds the whole text.",
        "<X> Zeichen des Textes können in der Codepage <C> nicht geschrieben werden: Die Datei enthält an ihrer Stelle Fragezeichen („?“). Die Codepage <D> fasst den ganzen Text.",
        "<X> tegn i teksten kan ikke skrives i tegntabellen <C>: filen indeholder spørgsmålstegn (\"?\") i deres sted. Tegntabellen <D> kan rumme hele teksten.",
        "<X> caracteres do texto não podem ser gravados na página de código <C>: o arquivo contém pontos de interrogação (\"?\") no lugar deles. A página de código <D> comporta o texto inteiro.",
        "<X> caracteres del texto no se pueden escribir en la página de códigos <C>: el archivo contiene signos de interrogación («?») en su lugar. La página de códigos <D> admite todo el texto.",
        "文本中有 <X> 个字符无法以代码页 <C> 写入：文件中以问号（“?”）代替这些字符。代码页 <D> 可以容纳全部文本。",
        "<X> caractères du texte ne peuvent pas être écrits dans la page de codes <C>: le fichier contient des points d’interrogation («?») à leur place. La page de codes <D> contient tout le texte.",
        "Символов текста, которые нельзя записать в кодовой странице <C>: <X>. В файле на их месте стоят вопросительные знаки («?»). Кодовая страница <D> вмещает весь текст.",
        "<X> tekens van de tekst kunnen niet in de codetabel <C> worden geschreven: het bestand bevat op hun plaats vraagtekens (\"?\"). De codetabel <D> bevat de hele tekst.",
        "<X> caratteri del testo non possono essere scritti nella tabella codici <C>: il file contiene al loro posto punti interrogativi (\"?\"). La tabella codici <D> contiene tutto il testo.",
        "テキストの <X> 文字はコードページ <C> で書き込めません。ファイルではそれらの文字の代わりに疑問符（「?」）が書かれています。コードページ <D> ならテキスト全体を保持できます。",
        "<X> знакова текста не може да се запише у кодној страници <C>: датотека на њиховом месту садржи упитнике („?“). Кодна страница <D> обухвата цео текст.",
        "<X> znaków tekstu nie można zapisać w stronie kodowej <C>: plik zawiera w ich miejscu znaki zapytania („?”). Strona kodowa <D> obejmuje cały tekst.",
        "لا يمكن كتابة <X> حرفاً من النص في صفحة الترميز <C>: يحتوي الملف على علامات استفهام (\"?\") في مكانها. صفحة الترميز <D> تتسع للنص كله.",
        "텍스트의 문자 <X>개는 코드 페이지 <C>(으)로 쓸 수 없습니다. 파일에는 이 문자 대신 물음표(\"?\")가 들어 있습니다. 코드 페이지 <D>은(는) 텍스트 전체를 담을 수 있습니다.",
        "<X> знака от текста не могат да бъдат записани в кодовата страница <C>: във файла на тяхно място стоят въпросителни знаци („?“). Кодовата страница <D> побира целия текст.",
        "A szöveg <X> karaktere nem írható a(z) <C> kódlapon: a fájlban a helyükön kérdőjelek („?”) állnak. A(z) <D> kódlap a teljes szöveget tartalmazza.",
    },
};
// std::size counts the rows, which are the messages, and not the languages: twelve at present, so
// valid row numbers are 0 to 11. The width of a row is fixed by SprLanguageCount. A row with too
// many strings does not compile, but one with too few does, and its last places are then null
// pointers, from which no std::string may be built. A new language therefore needs a string at the
// end of every row here and in the two tables that hold a single message.
constexpr int32_t kLimitTextCount = static_cast<int32_t>(std::size(kLimitTexts));

// Both sides give the index just behind the last additional text, the left one counted from the
// first limit message, the right one from the zero-character message. A row added without raising
// ProgExtraTextCount, or a higher count without a row, stops the build here. Two rows that change
// places go unnoticed, because only the number is compared: each message would then appear under
// the index of the other.
static_assert(ProgTextRegexTooComplex + kLimitTextCount == ProgTextZeroCharacters + ProgExtraTextCount);

// Turns a text index of the shared table into a row of kLimitTexts and a language into a column.
// The pointer returned leads to a string literal, so it stays valid for the whole run and must not
// be freed. ProgExtraTextsSetLanguage fills the table from here, and ProgExtraText takes its
// English fallback from here.
const char* LimitText(int32_t AIndex, SprLanguageId ALanguage) {
  // ProgTextRegexTooComplex itself becomes row 0, the index after it row 1 with the message about
  // the word length, and so on up to row 11 with the one about question marks.
  const int32_t i = AIndex - ProgTextRegexTooComplex;
  // An index before the first limit message or behind the last one gives an empty text.
  // ProgExtraText passes that on as its answer to an index it does not know.
  if (i < 0 || i >= kLimitTextCount) return "";
  // The conditional operator binds more weakly than &&, so the whole range test chooses between
  // the language and 0. Language 3 takes the fourth string of the row, the Brazilian Portuguese
  // one; -1 or SprLanguageCount takes the first, the English one.
  return kLimitTexts[i][ALanguage >= 0 && ALanguage < SprLanguageCount ? ALanguage : 0];
}

// The question before the program ends with a result that was neither
// saved nor copied; same language order.
const char* const kDiscardResult[SprLanguageCount] = {
    "The result has been neither saved nor copied. Close the program and discard it?",
    "Das Ergebnis wurde weder gespeichert noch kopiert. Das Programm beenden und das Ergebnis verwerfen?",
    "Resultatet er hverken gemt eller kopieret. Vil du lukke programmet og kassere det?",
    "O resultado não foi salvo nem copiado. Fechar o programa e descartá-lo?",
    "El resultado no se ha guardado ni copiado. ¿Cerrar el programa y descartarlo?",
    "结果既未保存也未复制。是否关闭程序并放弃该结果？",
    "Le résultat n’a été ni enregistré ni copié. Fermer le programme et l’abandonner?",
    "Результат не был ни сохранён, ни скопирован. Закрыть программу и отказаться от него?",
    "Het resultaat is niet opgeslagen en niet gekopieerd. Het programma sluiten en het resultaat verwerpen?",
    "Il risultato non è stato né salvato né copiato. Chiudere il programma e scartarlo?",
    "結果は保存もコピーもされていません。プログラムを終了して結果を破棄しますか？",
    "Резултат није ни сачуван ни копиран. Затворити програм и одбацити резултат?",
    "Wynik nie został ani zapisany, ani skopiowany. Zamknąć program i odrzucić wynik?",
    "لم يتم حفظ النتيجة ولا نسخها. هل تريد إغلاق البرنامج وتجاهل النتيجة؟",
    "결과가 저장되거나 복사되지 않았습니다. 프로그램을 닫고 결과를 버리시겠습니까?",
    "Резултатът не е нито запазен, нито копиран. Да се затвори ли програмата и да се отхвърли резултатът?",
    "Az eredményt sem nem mentette, sem nem másolta. Bezárja a programot, és elveti az eredményt?",
};

// Has the form that SprLanguageChangeHook expects. The hook is assigned one function, so both sets
// of texts are changed from here; a hook for the additional texts alone would drop the call that
// changes the program's regular texts.
void SetLanguageWithExtraTexts(SprLanguageId ALanguage) {
  ProgTextsSetLanguage(ALanguage);
  // Comes second, so that the additional texts are in the table at the end, whatever the first
  // call does to its length or contents.
  ProgExtraTextsSetLanguage(ALanguage);
}
}  // namespace

// Takes the place of whatever function the hook held. A language change made before this call does
// not bring the additional texts in, and ProgExtraText goes on answering from the built-in English
// until the next change or a direct call of ProgExtraTextsSetLanguage. Calling it twice has the
// same effect as calling it once.
void ProgExtraTextsInstallHook() { SprLanguageChangeHook = SetLanguageWithExtraTexts; }

// Writes the additional texts of one language into the shared table. It can be called directly as
// well as through the hook, and a further call overwrites the same entries with the new language.
// An unknown language is no error: the three functions that supply the texts each turn it into
// English, so the entries are filled in any case.
void ProgExtraTextsSetLanguage(SprLanguageId ALanguage) {
  // The room has to be there before the first entry is written. The length needed is one more than
  // the highest index used below. std::max keeps a longer table as it is, so entries behind the
  // additional texts are not cut off: if 125 places are needed, a table of 120 grows to 125, while
  // one of 130 stays at 130.
  SprResSetLength(std::max(SprResCount(), ProgTextZeroCharacters + ProgExtraTextCount));
  // The text goes in with its marker, since the number of zero characters is not known until
  // ZeroCharactersMessage is called for a particular text.
  SprResSet(ProgTextZeroCharacters, ProgZeroCharactersText(ALanguage));
  SprResSet(ProgTextDiscardResult, ProgDiscardResultText(ALanguage));
  // Table index and row move together. The last round, with i at 11, writes to
  // ProgTextRegexTooComplex + 11, which by the static_assert above is the last place that the new
  // length provides for.
  for (int32_t i = 0; i < kLimitTextCount; ++i)
    SprResSet(ProgTextRegexTooComplex + i, LimitText(ProgTextRegexTooComplex + i, ALanguage));
}

// Looks in the table first and then in the built-in English texts, so a message can be shown even
// if no language has been set yet. Markers come back unfilled; ProgExtraTextWithNumber is the way
// to fill in a number. An index that is neither in the table nor among the additional texts ends
// in LimitText and gives an empty text.
std::string ProgExtraText(int32_t AIndex) {
  // The length is tested first, and && stops there if the test fails, so SprRes is not asked for
  // an entry behind the end. An empty entry counts as missing, which covers a place that exists
  // but has not been given a text.
  if (AIndex < SprResCount() && !SprRes(AIndex).empty()) return SprRes(AIndex);
  // The fallback is fixed to language 0, English, and does not follow the current language.
  // ProgExtraTextWithNumber relies on this when it picks the separator for its number, so a change
  // here has to be made there too.
  if (AIndex == ProgTextZeroCharacters) return ProgZeroCharactersText(0);
  if (AIndex == ProgTextDiscardResult) return ProgDiscardResultText(0);
  return LimitText(AIndex, 0);
}

// Works on the decimal digits as text and puts a separator between groups of three, counted from
// the right. The language alone decides on the separator, not the locale of the system, so the
// number matches the message around it. For German 1234567 becomes 1.234.567, for English
// 1,234,567. Numbers from -999 to 999 get no separator.
std::string ProgGroupedNumber(int64_t ANumber, SprLanguageId ALanguage) {
  // Full stops in German, Danish, Portuguese, Spanish, Dutch, Italian and
  // Serbian; a non-breaking space in French, Russian, Polish, Bulgarian and
  // Hungarian; commas elsewhere.
  std::string sep = ",";
  // The labels are language ids in the order of the text tables: 1 is German, 6 French, 11
  // Serbian, 16 Hungarian. Ids without a label, such as 0 for English or 10 for Japanese, keep the
  // comma, and so does an id outside the tables, which fits the English text it gets. A language
  // added to the tables needs a label here unless it uses commas.
  switch (ALanguage) {
    case 1: case 2: case 3: case 4: case 8: case 9: case 11: sep = "."; break;
    // In UTF-8 this character takes two bytes, which is why sep is a string and not a single char.
    // Being non-breaking, it keeps a number from being split between two lines of a message.
    case 6: case 7: case 12: case 15: case 16: sep = "\u00A0"; break;
    default: break;
  }
  // The sign is noted here and left out of the digits, so that it cannot be counted as a place
  // when the groups are formed.
  const bool negative = ANumber < 0;
  // The subtraction is done in unsigned arithmetic, which wraps round and cannot overflow. For
  // -1234 the cast gives 2^64 - 1234, and 0 minus that is 1234 again. The lowest int64_t value
  // works too: it gives 9223372036854775808, which a negation in int64_t could not hold.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(ANumber) : static_cast<uint64_t>(ANumber);
  // Made from an unsigned value, so the text holds digits and nothing else, and its length is the
  // number of places that the loop counts with. Zero gives the single digit "0".
  const std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // digits.size() - i is the number of digits still to come, this one included; a separator goes
    // before a digit when that number is a multiple of three. With 1234567 this happens at i = 1,
    // with six digits left, and at i = 4, with three left. The test for i > 0 matters for lengths
    // such as six: 123456 has six digits left at i = 0 and would otherwise begin with a separator.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  // The sign is put in front after the grouping, so -123456 becomes -123,456 in English and no
  // separator can follow the minus directly.
  return negative ? "-" + out : out;
}

// Fetches a message and puts a number in place of its X marker, grouped in the way of the language
// the message is written in. It suits the messages with one number. The C and D markers of the two
// code page messages are not touched and remain for the caller to fill.
std::string ProgExtraTextWithNumber(int32_t AIndex, int64_t ANumber) {
  // The English text (table without these entries) takes English digits.
  const bool inTable = AIndex < SprResCount() && !SprRes(AIndex).empty();
  // ProgExtraText makes the same test of the table as inTable does, so wording and number agree:
  // with the German texts in the table 1000000 appears as 1.000.000, with the English fallback as
  // 1,000,000, even if German is the current language. If one of the tests is changed, the other
  // has to change with it.
  std::string text = ProgExtraText(AIndex);
  // Finds the first marker only. A message that has none, such as the question about discarding
  // the result, is returned as it is and the number is not used.
  const size_t at = text.find("<X>");
  // The 3 is the length of the marker with its angle brackets. The replacement works on a copy, so
  // the marker stays in the table and the next call can put in another number.
  if (at != std::string::npos) text.replace(at, 3, ProgGroupedNumber(ANumber, inTable ? SprCurrentLanguage() : 0));
  return text;
}

// Gives the wording for a language straight from the built-in table, without looking at the shared
// one. That is why it can serve both to fill the shared table and as the fallback when that table
// is not filled. The marker for the number is still in the text.
std::string ProgZeroCharactersText(SprLanguageId ALanguage) {
  // A language outside 0 to SprLanguageCount - 1 is turned into 0 before it is used as an index,
  // so the read stays within the table and the text is English.
  return kZeroCharacters[ALanguage >= 0 && ALanguage < SprLanguageCount ? ALanguage : 0];
}

// The counterpart for the question asked before the program ends. Its text has no marker, so it
// can be shown as it is returned.
std::string ProgDiscardResultText(SprLanguageId ALanguage) {
  // Uses the same range test as the other tables, so an unknown language gives English in all of
  // them and the messages do not come out in different languages.
  return kDiscardResult[ALanguage >= 0 && ALanguage < SprLanguageCount ? ALanguage : 0];
}

// Builds the finished notice about zero characters, with the count filled in. The number is
// written in plain digits: 1234 stays 1234 in every language, whereas ProgExtraTextWithNumber
// would group it. With a count of 3 the English text begins "Zero characters (NUL) in the text:
// 3."
std::string ZeroCharactersMessage(size_t ACount) {
  // The table has this entry if its length is greater than the index: for an index of 200 it needs
  // at least 201 places. A shorter table means that the additional texts have not been put in yet,
  // and the built-in English wording is used.
  std::string text = SprResCount() > ProgTextZeroCharacters ? SprRes(ProgTextZeroCharacters)
                                                              : ProgZeroCharactersText(0);
  const size_t at = text.find("<X>");
  // Changes the local copy and leaves the entry in the table with its marker. The test before it
  // is needed because find returns npos for a text without the marker, and replace would throw
  // std::out_of_range for that position.
  if (at != std::string::npos) text.replace(at, 3, std::to_string(ACount));
  return text;
}
