#include "u_prog_texts.h"

#include <algorithm>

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
    "Caractères nuls (NUL) dans le texte : <X>. Une zone de texte ne peut pas les afficher : chacun est affiché "
    "comme le caractère de remplacement U+FFFD (\xEF\xBF\xBD) ; le reste du texte est inchangé.",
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

// The question before the program ends with a result that was neither
// saved nor copied; same language order.
const char* const kDiscardResult[SprLanguageCount] = {
    "The result has been neither saved nor copied. Close the program and discard it?",
    "Das Ergebnis wurde weder gespeichert noch kopiert. Das Programm beenden und das Ergebnis verwerfen?",
    "Resultatet er hverken gemt eller kopieret. Vil du lukke programmet og kassere det?",
    "O resultado não foi salvo nem copiado. Fechar o programa e descartá-lo?",
    "El resultado no se ha guardado ni copiado. ¿Cerrar el programa y descartarlo?",
    "结果既未保存也未复制。是否关闭程序并放弃该结果？",
    "Le résultat n'a été ni enregistré ni copié. Fermer le programme et l'abandonner ?",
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

void SetLanguageWithExtraTexts(SprLanguageId ALanguage) {
  ProgTextsSetLanguage(ALanguage);
  ProgExtraTextsSetLanguage(ALanguage);
}
}  // namespace

void ProgExtraTextsInstallHook() { SprLanguageChangeHook = SetLanguageWithExtraTexts; }

void ProgExtraTextsSetLanguage(SprLanguageId ALanguage) {
  SprResSetLength(std::max(SprResCount(), ProgTextZeroCharacters + ProgExtraTextCount));
  SprResSet(ProgTextZeroCharacters, ProgZeroCharactersText(ALanguage));
  SprResSet(ProgTextDiscardResult, ProgDiscardResultText(ALanguage));
}

std::string ProgZeroCharactersText(SprLanguageId ALanguage) {
  return kZeroCharacters[ALanguage >= 0 && ALanguage < SprLanguageCount ? ALanguage : 0];
}

std::string ProgDiscardResultText(SprLanguageId ALanguage) {
  return kDiscardResult[ALanguage >= 0 && ALanguage < SprLanguageCount ? ALanguage : 0];
}

std::string ZeroCharactersMessage(size_t ACount) {
  std::string text = SprResCount() > ProgTextZeroCharacters ? SprRes(ProgTextZeroCharacters)
                                                              : ProgZeroCharactersText(0);
  const size_t at = text.find("<X>");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(ACount));
  return text;
}
