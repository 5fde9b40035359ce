/*
 * Words the rules' and the records layer's refusals in the player's language. Each fault kind maps
 * to a catalog string, whose "{}" slots are filled from the error's detail, its action number or
 * the records layer's limits. recordErrorText puts the line in front when the error names one.
 * codeErrorText also words the nested rule refusal of a refused setup code or action.
 */
#include "match/core/record_error_text.h"

#include "platform/language.h"

namespace {

// `text` with its "{}" filled in order by `values`.
std::string fill(std::string text, std::initializer_list<std::string> values) {
    for (const std::string& value : values) text = fillIn(std::move(text), value);
    return text;
}

std::string reason(const RecordError& e) {
    // Both values are made once before the switch; only ActionRefused uses number.
    const std::string detail = e.detail;
    const std::string number = std::to_string(e.number);
    switch (e.fault) {
    case RecordFault::NoSuchFile: return tr("ファイルがありません");
    case RecordFault::NotRegularFile: return tr("普通のファイルではありません");
    case RecordFault::CannotRead: return tr("ファイルを読めません");
    case RecordFault::TooLarge:
        // The shift gives whole MiB, rounded down: a limit of 3145728 bytes reads as 3.
        return fill(tr("{} MiBより大きいので棋譜ではありません"),
                    {std::to_string(maxRecordBytes >> 20)});
    case RecordFault::LineTooLong:
        return fill(tr("行が{}バイトを超えています"), {std::to_string(maxLineBytes)});
    case RecordFault::ControlCharacter: return tr("制御文字があります");
    case RecordFault::NotUtf8: return tr("UTF-8の文字ではありません");
    case RecordFault::Empty: return tr("棋譜が空です");
    case RecordFault::NoSetupLine: return tr("「setup:」の行がないまま終わっています");
    case RecordFault::SetupUnended: return tr("初期配置が99999999で終わっていません");
    case RecordFault::OtherVersion:
        // detail holds the version the file names; recordVersion is the one this game reads.
        return fill(tr("版{}の棋譜です。このゲームが読めるのは版{}です"),
                    {detail, std::to_string(recordVersion)});
    case RecordFault::NotARecord:
        return fill(tr("棋譜ではありません（1行目は「kolvaro-record {}」のはずです）"),
                    {std::to_string(recordVersion)});
    case RecordFault::MissingTag: return fill(tr("初期配置の前に{}の項目がありません"), {detail});
    case RecordFault::RepeatedTag: return fill(tr("{}の項目が二度あります"), {detail});
    case RecordFault::NotATagLine: return tr("「項目: 値」の行でも「setup:」でもありません");
    case RecordFault::BadDate: return tr("日時（Date）の書き方が違います");
    case RecordFault::BadPlayer: return fill(tr("対局者（{}）の書き方が違います"), {detail});
    case RecordFault::BadFormation: return tr("陣形（Formation）がファイル名ではありません");
    case RecordFault::BadResult: return tr("結果（Result）の書き方が違います");
    case RecordFault::BadTimeControl: return tr("持ち時間（TimeControl）の書き方が違います");
    case RecordFault::BadTermination: return tr("終局理由（Termination）の書き方が違います");
    case RecordFault::ResultNotReached:
        return fill(tr("棋譜の手では結果（Result）が{}になります"), {detail});
    case RecordFault::StandstillNotReached:
        return fill(tr("膠着（standstill）とありますが、棋譜の手では結果が{}になります"), {detail});
    case RecordFault::TerminationEndsMatch:
        return fill(tr("終局理由（{}）とありますが、棋譜の手で勝敗が決まっています"), {detail});
    case RecordFault::TerminationNeedsWinner:
        return fill(tr("終局理由（{}）には結果（Result）のfirstかsecondが要ります"), {detail});
    case RecordFault::AfterEndOfSetup: return tr("99999999の後に同じ行で続きがあります");
    case RecordFault::SetupNotNumber:
        return fill(tr("初期配置の「{}」が数ではありません"), {detail});
    case RecordFault::SetupCodeRefused:
        // The rules' own refusal is worded by codeErrorText and set after the code that was
        // refused.
        return fill(tr("初期配置のコード{}: {}"), {detail, codeErrorText(e.codeError)});
    case RecordFault::TooManySetupCodes:
        return fill(tr("初期配置のコードが{}個を超えています"), {std::to_string(maxSetupCodes)});
    case RecordFault::ActionNotNumber:
        return fill(tr("手の行が数で始まっていません: 「{}」"), {detail});
    case RecordFault::ActionLineShape: return tr("一行に一手: コード、表記、「; 注釈」だけです");
    case RecordFault::TooManyActions:
        return fill(tr("手が{}を超えています"), {std::to_string(maxActions)});
    case RecordFault::ActionRefused:
        // number is the action's place in the record and detail its code, filled in that order.
        return fill(tr("{}手目（コード{}）: {}"), {number, detail, codeErrorText(e.codeError)});
    case RecordFault::WouldNotReadBack: return tr("項目か注釈が、書いたとおりに読み戻せません");
    }
    // Reached only for a fault outside the listed ones, and worded as a plain non-record.
    return tr("棋譜ではありません");
}

}  // namespace

std::string codeErrorText(CodeError error) {
    switch (error) {
    case CodeError::Negative: return tr("負のコードです");
    case CodeError::UnknownType: return tr("知らない種類の動作です");
    case CodeError::CellOutOfRange: return tr("盤の外のマスです");
    case CodeError::EmptySource: return tr("空のマスから動かしています");
    case CodeError::SameCell: return tr("同じマスへ動かしています");
    case CodeError::UnknownKind: return tr("知らない駒です");
    case CodeError::OccupiedTarget: return tr("駒のあるマスに打っています");
    case CodeError::UnknownEntry: return tr("知らない持ち駒です");
    case CodeError::NotLegal: return tr("手番の側に指せない手です");
    case CodeError::MatchDecided: return tr("勝敗はもう決まっています");
    case CodeError::NotSetup: return tr("初期配置のコードではありません");
    case CodeError::NotPlay: return tr("駒を動かす手でも打つ手でもありません");
    }
    // Reached only for a CodeError outside the listed ones.
    return tr("正しくないコードです");
}

std::string recordErrorText(const RecordError& error) {
    const std::string why = reason(error);
    return error.line > 0 ? fill(tr("{}行目: {}"), {std::to_string(error.line), why}) : why;
}
