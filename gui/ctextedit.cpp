/*
 * A text field built on CTextLabel. Unfocused, it draws like a label; focused, it edits a separate
 * buffer, editText, with caret and anchor as byte offsets kept on UTF-8 character boundaries.
 * takeFocus starts editing, and onKeyDown and onMouseDown change the buffer and the selection.
 * looseFocus commits the buffer through setText inside beginEdit and endEdit; with
 * immediateTextChange, each key that changes it commits as well. draw records the x position of
 * every caret boundary, and the next click uses these to place the caret.
 */
#include "gui/ctextedit.h"

#include "gui/cframe.h"

#include <cmath>

namespace VSTGUI {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps back over continuation bytes to the start of the previous character. In "aé" (bytes 61 C3
// A9), previousChar(s, 3) stops at 1.
size_t previousChar(const std::string& s, size_t pos)
{
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && isContinuation(s[pos]))
        --pos;
    return pos;
}

// Moves to the start of the next character, or to s.size() at or past the end; nextChar(s, 1) in
// "aé" returns 3.
size_t nextChar(const std::string& s, size_t pos)
{
    if (pos >= s.size())
        return s.size();
    ++pos;
    while (pos < s.size() && isContinuation(s[pos]))
        ++pos;
    return pos;
}

// Encodes one code point in 1 to 4 bytes, so 0xE9 becomes C3 A9; values from 0x110000 up give an
// empty string.
std::string encodeUtf8(int32_t cp)
{
    std::string out;
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x110000)
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

CTextEdit::CTextEdit(const CRect& r, IControlListener* l, int32_t t, UTF8StringPtr txt,
                     CBitmap* backgroundBitmap, int32_t s)
    : CTextLabel(r, txt, backgroundBitmap, s)
{
    // CTextLabel's constructor takes no listener or tag, so both are set here.
    listener = l;
    tag = t;
    setWantsFocus(true);
}

CTextEdit::CTextEdit(const CTextEdit& o)
    : CTextLabel(o),
      stringToValue(o.stringToValue),
      immediateTextChange(o.immediateTextChange),
      secureStyle(o.secureStyle),
      placeholder(o.placeholder)
{
}

void CTextEdit::setSecureStyle(bool state)
{
    secureStyle = state;
    setDirty(true);
}

void CTextEdit::setPlaceholderString(const std::string& s)
{
    placeholder = s;
    setDirty(true);
}

void CTextEdit::setValue(float val)
{
    // The text is built from the stored value, not from val, so it shows whatever
    // CTextLabel::setValue actually stored.
    CTextLabel::setValue(val);
    CTextLabel::setText(valueToText(value).c_str());
}

void CTextEdit::setText(UTF8StringPtr txt)
{
    if (stringToValue)
    {
        float v = value;
        // Null text is parsed as empty; v starts at the current value, so the parser may leave it
        // unchanged.
        if (stringToValue(txt ? txt : "", v, this))
        {
            // On success the value is set and the text replaced by its formatted form. With
            // precision 2 and no value-to-string function, "0.5" becomes "0.50".
            CControl::setValue(v);
            CTextLabel::setText(valueToText(value).c_str());
            return;
        }
    }
    // Without a parser, or when parsing fails, the text is kept exactly as given and the value is
    // untouched.
    CTextLabel::setText(txt);
}

std::string CTextEdit::displayed(const std::string& s) const
{
    if (!secureStyle)
        return s;
    std::string bullets;
    // In secure style each UTF-8 character, however many bytes it has, becomes one fixed
    // three-byte sequence. draw relies on that width when it maps offsets.
    for (size_t i = 0; i < s.size(); i = nextChar(s, i))
        bullets += "\xE2\x80\xA2";
    return bullets;
}

void CTextEdit::takeFocus()
{
    // A second takeFocus while editing keeps the current buffer and selection.
    if (editingText)
        return;
    editingText = true;
    editText = text;
    // Editing starts with the whole text selected.
    anchor = 0;
    caret = editText.size();
    invalid();
}

void CTextEdit::looseFocus()
{
    if (!editingText)
        return;
    // Editing is switched off before the commit, so a re-entrant looseFocus returns at once. The
    // guard keeps the view referenced while listeners run.
    editingText = false;
    SharedPointer<CTextEdit> guard(this);
    commitEditText();
    invalid();
}

bool CTextEdit::removed(CView* parent)
{
    // Removal ends editing without committing the buffer.
    editingText = false;
    return CTextLabel::removed(parent);
}

void CTextEdit::commitEditText()
{
    // Nothing is sent when the buffer equals the current text, as after Escape.
    if (editText == text)
        return;
    beginEdit();
    setText(editText.c_str());
    valueChanged();
    endEdit();
}

void CTextEdit::finishEditing()
{
    CFrame* frame = getFrame();
    // When this view holds the frame's focus, the frame's focus is cleared; otherwise looseFocus
    // runs directly.
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    else
        looseFocus();
}

void CTextEdit::replaceSelection(const std::string& s)
{
    const size_t from = getSelectionStart(), to = getSelectionEnd();
    // With editText "abc" and a selection over 1..2, inserting "xy" gives "axyc" with the caret at
    // 3.
    editText.replace(from, to - from, s);
    caret = anchor = from + s.size();
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // While editing, a click only moves the caret and drops the selection. caretPositions comes
    // from the last draw; if it is empty, the caret stays.
    if (editingText)
    {
        // Place the caret at the boundary nearest to the click.
        size_t best = caret;
        double bestDistance = INFINITY;
        for (size_t i = 0; i < caretPositions.size(); ++i)
        {
            const double d = std::fabs(caretPositions[i] - where.x);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = caretOffsets[i];
            }
        }
        caret = anchor = best;
        invalid();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // With kDoubleClickStyle, a single click does not start editing.
    if ((style & kDoubleClickStyle) && !buttons.isDoubleClick())
        return kMouseEventNotHandled;
    if (CFrame* frame = getFrame())
        frame->setFocusView(this);
    else
        takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& key)
{
    // -1 reports the key as unused; 1 reports it as handled.
    if (!editingText)
        return -1;
    SharedPointer<CTextEdit> guard(this);
    const std::string before = editText;
    const bool shift = (key.modifier & MODIFIER_SHIFT) != 0;
    switch (key.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        finishEditing();
        return 1;
    case VKEY_ESCAPE:
        editText = text;  // nothing to commit
        finishEditing();
        return 1;
    case VKEY_BACK:
        // With no selection, Backspace first extends the selection one character back so
        // replaceSelection deletes it; at offset 0 nothing changes.
        if (anchor == caret)
            anchor = previousChar(editText, caret);
        replaceSelection("");
        break;
    case VKEY_DELETE:
        // Delete extends forward instead, and at the end of the text nothing changes.
        if (anchor == caret)
            anchor = nextChar(editText, caret);
        replaceSelection("");
        break;
    case VKEY_LEFT:
        // Without Shift, an existing selection collapses to its start instead of moving. With
        // Shift only the caret moves, and the anchor holds the other end.
        if (!shift && anchor != caret)
            caret = getSelectionStart();
        else
            caret = previousChar(editText, caret);
        if (!shift)
            anchor = caret;
        break;
    case VKEY_RIGHT:
        // Mirrors VKEY_LEFT but collapses to the selection's end.
        if (!shift && anchor != caret)
            caret = getSelectionEnd();
        else
            caret = nextChar(editText, caret);
        if (!shift)
            anchor = caret;
        break;
    case VKEY_HOME:
        caret = 0;
        if (!shift)
            anchor = caret;
        break;
    case VKEY_END:
        caret = editText.size();
        if (!shift)
            anchor = caret;
        break;
    default:
    {
        // Plain characters, and the keys that type one (space, the number pad).
        if (key.virt != 0 && !isTextTypingKey(key.virt))
            return -1;
        const int32_t ch = key.character != 0 ? key.character : defaultCharacterOf(key.virt);
        // Control characters, DEL, and Ctrl or Command combinations are left unhandled.
        if (ch < 0x20 || ch == 0x7F || (key.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND)))
            return -1;
        replaceSelection(encodeUtf8(ch));
        break;
    }
    }
    // With immediateTextChange, every key that changes the buffer commits at once instead of
    // waiting for focus loss.
    if (immediateTextChange && editText != before)
        commitEditText();
    invalid();
    return 1;
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!editingText)
    {
        if (!(style & kNoDrawStyle))
        {
            drawBack(context);
            calculateTruncatedText(context);
            // The placeholder shows only when the committed text is empty; masking applies to the
            // already truncated text.
            const bool showPlaceholder = text.empty() && !placeholder.empty();
            drawStyledText(context, showPlaceholder ? placeholder : displayed(truncatedText));
        }
        setDirty(false);
        return;
    }
    drawBack(context);
    CRect field(size);
    field.inset(textInset.x, textInset.y);
    const std::string shown = displayed(editText);
    context->setFont(font);
    const double width = context->getStringWidth(shown);
    double x = field.left;
    if (horiAlign == kCenterText)
        x = field.left + (field.getWidth() - width) / 2.0;
    else if (horiAlign == kRightText)
        x = field.right - width;
    // x is clamped to keep a 1-unit margin, so text wider than the field starts at the left
    // margin. Field 0..100 with text 150 wide: min(x, -51) is -51, then max(1, -51) gives 1.
    x = std::round(std::max(field.left + 1.0, std::min(x, field.right - 1.0 - width)));
    // Caret boundaries, measured in the drawn (possibly masked) text.
    caretPositions.clear();
    caretOffsets.clear();
    size_t shownPos = 0;
    // Records one entry per character boundary plus the end; for "aé" the offsets are 0, 1 and 3.
    for (size_t i = 0;; i = nextChar(editText, i))
    {
        caretOffsets.push_back(i);
        caretPositions.push_back(x + context->getStringWidth(shown.substr(0, shownPos)));
        if (i >= editText.size())
            break;
        // Masked text has three bytes per character, so its prefix grows by 3 while the editText
        // offset grows by the real character length.
        shownPos = secureStyle ? shownPos + 3 : nextChar(editText, i);
    }
    // An offset that is not among the boundaries falls back to the text start x.
    auto positionOf = [&](size_t offset) {
        for (size_t i = 0; i < caretOffsets.size(); ++i)
            if (caretOffsets[i] == offset)
                return caretPositions[i];
        return x;
    };
    const double capHeight = context->getFontCapHeight();
    // Caret and selection span the font's cap height plus 2 above and below, centred in the field.
    const double textTop = field.top + (field.getHeight() - capHeight) / 2.0 - 2.0;
    const double textBottom = field.top + (field.getHeight() + capHeight) / 2.0 + 2.0;
    if (anchor != caret)
    {
        // The selection is a translucent fill in the font colour, alpha 90.
        context->setFillColor(CColor(fontColor.red, fontColor.green, fontColor.blue, 90));
        context->drawRect(CRect(positionOf(getSelectionStart()), textTop, positionOf(getSelectionEnd()),
                                textBottom),
                          kDrawFilled);
    }
    context->setFontColor(fontColor);
    // The rect is widened by the text width so the whole string has room to the right of x.
    context->drawString(shown, CRect(x, field.top, field.right + width, field.bottom), kLeftText,
                        antialias);
    // Flooring and adding 0.5 puts the 1-wide caret on a pixel centre.
    const double cx = std::floor(positionOf(caret)) + 0.5;
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(1.0);
    context->setFrameColor(fontColor);
    context->drawLine(CPoint(cx, textTop), CPoint(cx, textBottom));
    setDirty(false);
}

} // namespace VSTGUI
