// Provider sessions with their exclusivity and one-level transaction, the
// reading of property values, and a change carried from locator to file.
#include <cstring>
#include <string>

#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/bstr.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_open.h"

namespace Ulmec::test {
namespace {

using QuorbaProxy::CQuorbaSessionImpl;
using UlmecProxy::ISessionProxy;
using UlmecProxy::ProxyException;

// Fixture that holds a session collection and a unit collection for the whole test, so the root
// stays started between the steps even when a test has no session of its own.
class SessionTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    UlmecProxy::CreateSessionCollectionProxy(sessions_);
    units_ = Units();
  }
  void TearDown() override {
    // Sessions go before the collections they were made from, and all of them before the base
    // class tears down, because the root stops only when the last provider object is released.
    held_.clear();
    units_.Reset();
    sessions_.Reset();
    ProviderTest::TearDown();
  }

  // A new registered session, held by the test.
  ISessionProxy* NewSession() {
    // The context is local, so once it ends the reference in held_ is what keeps the session
    // registered. The raw pointer handed back stays good until held_ is cleared: growth of the
    // vector moves the smart pointers, not the sessions.
    auto context = sessions_->CreateSession();
    ProxyPtr<ISessionProxy> session;
    UlmecProxy::CreateSessionProxy(session, sessions_.get(), context.get());
    held_.push_back(session);
    return session.get();
  }
  // The code Open throws, S_OK when it opens.
  static HRESULT OpenCode(ISessionProxy* s, const PtUCObjectId& tag, long level, long flags) {
    try {
      s->Open(tag, level, flags);
      return S_OK;
    } catch (const ProxyException& e) {
      return e.GetCode();
    }
  }

  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions_;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  std::vector<ProxyPtr<ISessionProxy>> held_;
};

TEST_F(SessionTest, ExclusiveOpensAreRefusedWhileOthersHoldTheUnitAndLevelOneNeedsNoUnit) {
  const PtUCObjectId tag = TagOf(units_->Add(Sample(), ""));
  ISessionProxy* a = NewSession();
  ISessionProxy* b = NewSession();
  ISessionProxy* c = NewSession();
  EXPECT_EQ(OpenCode(a, tag, 0, 0), S_OK);
  EXPECT_EQ(OpenCode(b, tag, 0, 0), S_OK);
  EXPECT_EQ(OpenCode(c, tag, 0, QuorbaProxy::ULD_SF_EXCLUSIVE), ULMEC_TEVRO_SESSION_EXCLUSIVE);
  EXPECT_EQ(static_cast<unsigned>(ULMEC_TEVRO_SESSION_EXCLUSIVE), 0x800407E6u);
  EXPECT_FALSE(c->IsOpen());
  EXPECT_EQ(static_cast<CQuorbaSessionImpl*>(c)->GetUnitTag(), PtUCObjectId())
      << "a refused open leaves no unit behind";
  a->Close();
  b->Close();
  // Sessions a and b are still registered but closed, so it is open sessions, not existing ones,
  // that stand in the way of an exclusive open. The exclusion works both ways, as the next check
  // shows.
  EXPECT_EQ(OpenCode(c, tag, 0, QuorbaProxy::ULD_SF_EXCLUSIVE), S_OK);
  EXPECT_EQ(OpenCode(a, tag, 0, 0), ULMEC_TEVRO_SESSION_EXCLUSIVE) << "an exclusive one holds it";
  c->Close();
  EXPECT_EQ(OpenCode(c, tag, 0, QuorbaProxy::ULD_SF_EXCLUSIVE), S_OK) << "no conflict with itself";
  c->Close();

  // Level 1 opens with the null tag, while level 0 must name a unit. A level of -1 is turned into
  // 0, so it fails without a unit, opens with one, and is then reported as 0.
  EXPECT_EQ(OpenCode(a, PtUCObjectId(), 1, 0), S_OK);
  EXPECT_EQ(a->GetLevel(), 1);
  EXPECT_EQ(OpenCode(b, PtUCObjectId(), 0, 0), ULMEC_TEVRO_LEVEL);
  EXPECT_EQ(static_cast<unsigned>(ULMEC_TEVRO_LEVEL), 0x800407E2u);
  EXPECT_EQ(OpenCode(b, PtUCObjectId(), -1, 0), ULMEC_TEVRO_LEVEL) << "-1 acts as 0";
  EXPECT_EQ(OpenCode(b, tag, -1, 0), S_OK);
  EXPECT_EQ(b->GetLevel(), 0);
}

TEST_F(SessionTest, TheTransactionIdIsTheUnitTagAndOnlyThatArrayTypeCommits) {
  BYTE g[16];
  // Sixteen different bytes, 0xA0 to 0xAF, so that a swapped or shifted byte in the transaction id
  // would show.
  for (int i = 0; i < 16; ++i) g[i] = static_cast<BYTE>(0xA0 + i);
  const PtUCObjectId tag(g, 7);
  // The map's models are the provider's to close (the commit replaces it).
  Root().AddModel(tag, new ZQModel());
  ISessionProxy* s = NewSession();
  s->Open(tag, 0, 0);

  pm::com::Variant id;
  EXPECT_TRUE(s->BeginTransaction(&id));
  // 0x2011 is VT_ARRAY (0x2000) with VT_UI1 (0x11), an array of unsigned bytes.
  EXPECT_EQ(id.vt, 0x2011);
  BYTE* data = nullptr;
  // The array stays locked until its bytes have been copied into the second array further down,
  // because data is valid only while the lock is held.
  ASSERT_EQ(SafeArrayAccessData(id.parray, reinterpret_cast<void**>(&data)), S_OK);
  LONG upper = 0;
  SafeArrayGetUBound(id.parray, 1, &upper);
  // The bounds start at 0, so an upper bound of 19 means 20 bytes: 16 of the GUID followed by 4 of
  // the number. The number 7 is stored low byte first, as 7, 0, 0, 0.
  EXPECT_EQ(upper, 19);
  EXPECT_EQ(std::memcmp(data, g, 16), 0);
  const BYTE number[4] = {7, 0, 0, 0};
  EXPECT_EQ(std::memcmp(data + 16, number, 4), 0);

  // The same bytes as another array type do not count as a transaction id.
  pm::com::Variant signedBytes;
  // Only the element type differs from the real id, signed instead of unsigned bytes, so the
  // refusal below can have no other cause.
  signedBytes.vt = VT_ARRAY | VT_I1;
  signedBytes.parray = SafeArrayCreateVector(VT_I1, 0, 20);
  void* target = nullptr;
  SafeArrayAccessData(signedBytes.parray, &target);
  std::memcpy(target, data, 20);
  SafeArrayUnaccessData(signedBytes.parray);
  SafeArrayUnaccessData(id.parray);
  // Refused with the id given and why it is not the session's.
  EXPECT_THROW(s->CommitTransaction(signedBytes), UlmecProxy::ProxyException);
  // A refused commit must leave the transaction open; otherwise the right id on the next line
  // would have nothing left to commit.
  EXPECT_TRUE(static_cast<CQuorbaSessionImpl*>(s)->IsInTransaction());
  EXPECT_TRUE(s->CommitTransaction(id));
  EXPECT_EQ(Calls("CommitZQModel"), 1);
  EXPECT_FALSE(static_cast<CQuorbaSessionImpl*>(s)->IsInTransaction());

  // A matching id without a transaction is an error and writes nothing.
  EXPECT_THROW(s->CommitTransaction(id), UlmecProxy::ProxyException);
  EXPECT_THROW(s->RollbackTransaction(id), UlmecProxy::ProxyException);
  // With no transaction open, CommitModel answers false, where the calls that take an id throw.
  // The commit count staying at 1 shows that none of the three reached the connection.
  EXPECT_FALSE(s->CommitModel());
  EXPECT_EQ(Calls("CommitZQModel"), 1);

  // Ids shorter than 20 bytes are the null id, read no further.
  pm::com::Variant shortId;
  shortId.vt = VT_ARRAY | VT_UI1;
  // Three bytes are fewer than the GUID alone needs, so the length has to be checked before
  // anything is copied out.
  shortId.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
  EXPECT_EQ(PtUCObjectId(shortId), PtUCObjectId());
}

TEST_F(SessionTest, AUnitClosedUnderAnOpenSessionLeavesItInvalidAndRemoveClosesOnlyTheLowerId) {
  const PtUCObjectId tag = TagOf(units_->Add(Sample(), ""));
  ISessionProxy* low = NewSession();
  ISessionProxy* high = NewSession();
  // Remove closes just the session with the lower id, so the rest of the test depends on this
  // order.
  ASSERT_LT(low->GetSessionId(), high->GetSessionId());
  low->Open(tag, 0, 0);
  high->Open(tag, 0, 0);
  EXPECT_TRUE(units_->HasSession(tag));
  EXPECT_EQ(high->GetName(), pm::samples::kSampleModelName);
  pm::com::Variant id;
  // The transaction is begun before the unit goes away, so high still holds a matching id for a
  // unit that no longer exists.
  high->BeginTransaction(&id);
  units_->Remove(tag);
  EXPECT_FALSE(low->IsOpen());
  // Open and valid are separate states: high was never closed, but its tag no longer leads to a
  // model. Its calls therefore answer false or an empty name instead of using the closed model.
  EXPECT_TRUE(high->IsOpen());
  EXPECT_FALSE(high->IsValid());
  EXPECT_EQ(high->GetName(), "");
  EXPECT_FALSE(high->CommitTransaction(id)) << "changes lost with the unit are not committed";
  EXPECT_FALSE(high->RefreshModel());
  EXPECT_FALSE(high->CommitModel());
  EXPECT_EQ(Calls("CommitZQModel"), 0);

  const std::uint32_t old = high->GetSessionId();
  // The object survives because held_ still refers to it, but it leaves the root's map and its own
  // id becomes 0. The old id is saved first, since it can no longer be asked for.
  sessions_->RemoveSession(old);
  EXPECT_EQ(high->GetSessionId(), 0u);
  EXPECT_EQ(Root().FindSession(old), nullptr);
  const std::size_t left = Root().GetSessionCount();
  // Neither 0 nor an id that has already been removed matches an entry, so both calls change
  // nothing. The 0 matters because it is also the id that a removed session reports.
  sessions_->RemoveSession(0);
  sessions_->RemoveSession(old);
  EXPECT_EQ(Root().GetSessionCount(), left);
}

TEST_F(SessionTest, ADyingSessionUnregistersItselfAndTheLastObjectStopsTheRoot) {
  {
    // The context is the session's only holder, so the end of this block destroys the session, and
    // the session takes itself out of the map.
    auto context = sessions_->CreateSession();
    EXPECT_EQ(Root().GetSessionCount(), 1u);
  }
  EXPECT_EQ(Root().GetSessionCount(), 0u);
  // No session is held in this test, so these two collections are the last provider objects, and
  // the root stops when both are released.
  sessions_.Reset();
  units_.Reset();
  EXPECT_FALSE(Root().IsStarted());
}

TEST_F(SessionTest, TheSessionWalkGoesOnWhenTheCurrentSessionLeavesTheMap) {
  ISessionProxy* a = NewSession();
  ISessionProxy* b = NewSession();
  ISessionProxy* c = NewSession();
  ProxyPtr<UlmecProxy::ISessionIteratorProxy> walk;
  UlmecProxy::CreateSessionIteratorProxy(walk, sessions_.get());
  walk->First();
  EXPECT_EQ(walk->GetCurrentContext()->m_sessionId, a->GetSessionId());
  const std::uint32_t bId = b->GetSessionId();
  // The session under the iterator is removed before it moves. Next must find its way to b without
  // relying on the entry that has just gone.
  sessions_->RemoveSession(a->GetSessionId());
  walk->Next();
  EXPECT_EQ(walk->GetCurrentContext()->m_sessionId, bId);
  // Now the current session and the one after it both leave, so nothing remains to walk. IsDone
  // has to say so at once, without a Next, and a further Next must not wrap round or fail.
  sessions_->RemoveSession(bId);
  sessions_->RemoveSession(c->GetSessionId());
  EXPECT_TRUE(walk->IsDone());
  walk->Next();
  EXPECT_TRUE(walk->IsDone());
}

// ------------------------------------------------------------------ reading values

struct ReadCase {
  const char* name;
  long dataType;
  uProp value;
  // An empty id asks for the whole value; a number or a text picks one part of it.
  pm::com::Variant id;
  bool ok;
  // The type is checked for failures too: a refused read leaves VT_ERROR in the result.
  VARTYPE vt;
};

// Gives a null value, so that each case sets only the one member its data type reads.
uProp V() { return ZQNullValue(); }

TEST_F(ProviderTest, ValuesReadByDataTypeAndValueId) {
  static LONG longs[3] = {10, 11, 12};
  static POINT points[2] = {{1, 2}, {3, 4}};
  static LOGFONT font{};
  std::strcpy(font.lfFaceName, "Arial");
  auto text = [](const char* t) { return pm::com::Variant(std::string_view(t)); };
  auto i4 = [](LONG n) { return pm::com::Variant(n); };
  pm::com::Variant r8(2.5);

  uProp a = V();
  // The number 65 sits where a pointer belongs. A text value this small is read as a character
  // code and not followed as an address, so it gives "A", and 0 gives an empty string.
  a.pszVal = reinterpret_cast<char*>(static_cast<std::uintptr_t>(65));
  uProp zero = V();
  uProp b = V();
  b.bVal = 1;
  uProp date = V();
  date.date = ZQPackDate(2005, 3, 31);
  uProp rect = V();
  rect.rc = {1, 2, 3, 4};
  uProp arr = V();
  arr.longs = {3, longs};
  uProp f = V();
  f.pLogFont = &font;
  // An id can be turned down in two ways. "week" on a date and the number 2.5 on a rectangle
  // succeed with an empty result, while "width" on a rectangle fails with VT_ERROR. Indexes start
  // at 0, so 3 is past the end of the three longs, and the text "1" is accepted as index 1, which
  // holds 11. A font has no whole form and is read by part only.
  const ReadCase cases[] = {
      {"LPSTR 65", DataType::DT_LPSTR, a, {}, true, VT_BSTR},
      {"LPSTR 0", DataType::DT_LPSTR, zero, {}, true, VT_BSTR},
      {"BOOL", DataType::DT_BOOL, b, {}, true, VT_BOOL},
      {"date", DataType::DT_sDate, date, {}, true, VT_DATE},
      {"date month", DataType::DT_sDate, date, text("month"), true, VT_I2},
      {"date week", DataType::DT_sDate, date, text("week"), true, VT_EMPTY},
      {"rect r8", DataType::DT_RECT, rect, r8, true, VT_EMPTY},
      {"rect width", DataType::DT_RECT, rect, text("width"), false, VT_ERROR},
      {"longs 3", DataType::DT_sLongArray, arr, i4(3), false, VT_ERROR},
      {"longs '1'", DataType::DT_sLongArray, arr, text("1"), true, VT_I4},
      {"font whole", DataType::DT_LPLOGFONT, f, {}, false, VT_ERROR},
      {"font 13", DataType::DT_LPLOGFONT, f, i4(13), true, VT_BSTR},
      {"enum", DataType::DT_enum, zero, {}, false, VT_ERROR},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The call takes a working copy, because reading can change the value: the point array below
    // has its storage released.
    uProp value = c.value;
    pm::com::Variant out;
    EXPECT_EQ(CQuorbaProxy::ValueToVariant(value, c.dataType, c.id, &out), c.ok);
    EXPECT_EQ(out.vt, c.vt);
  }
  auto read = [](long t, uProp v, const VARIANT& id) {
    pm::com::Variant out;
    CQuorbaProxy::ValueToVariant(v, t, id, &out);
    return out;
  };
  EXPECT_EQ(pm::com::BstrToText(read(DataType::DT_LPSTR, a, {}).bstrVal), "A");
  EXPECT_EQ(pm::com::BstrToText(read(DataType::DT_LPSTR, zero, {}).bstrVal), "");
  // A stored 1 becomes VARIANT_TRUE, which is -1, not 1.
  EXPECT_EQ(read(DataType::DT_BOOL, b, {}).boolVal, -1);
  DATE day = 0;
  ASSERT_TRUE(pm::com::DateFromParts(2005, 3, 31, 0, 0, 0, day));
  EXPECT_EQ(read(DataType::DT_sDate, date, {}).date, day);
  EXPECT_EQ(read(DataType::DT_sDate, date, text("month")).iVal, 3);
  EXPECT_EQ(read(DataType::DT_sLongArray, arr, text("1")).lVal, 11);
  EXPECT_EQ(pm::com::BstrToText(read(DataType::DT_LPLOGFONT, f, i4(13)).bstrVal), "Arial");

  // Two points: a 2 x 2 array of VT_I4.
  uProp pts = V();
  // ValueToVariant frees this array, so it must come from the matching heap allocator; the static
  // points cannot be handed over directly.
  pts.points = {2, static_cast<POINT*>(farzcalloc(2, sizeof(POINT)))};
  std::memcpy(pts.points.items, points, sizeof points);
  pm::com::Variant grid;
  ASSERT_TRUE(CQuorbaProxy::ValueToVariant(pts, DataType::DT_sPointArray, VARIANT{}, &grid));
  EXPECT_EQ(pts.points.items, nullptr) << "the copy is released";
  EXPECT_EQ(grid.vt, VT_ARRAY | VT_I4);
  EXPECT_EQ(SafeArrayGetDim(grid.parray), 2u);
  // Indexes {1, 1} pick the second coordinate of the second point. The points are (1, 2) and (3,
  // 4), so the answer is 4.
  LONG at[2] = {1, 1}, y = 0;
  SafeArrayGetElement(grid.parray, at, &y);
  EXPECT_EQ(y, 4);
  LONG hi = 0;
  SafeArrayGetUBound(grid.parray, 1, &hi);
  EXPECT_EQ(hi, 1);

  pm::com::Variant year = CQuorbaProxy::ConvertValueId(DataType::DT_sDate, text("year"), 11);
  ASSERT_EQ(year.vt, VT_BSTR);
  EXPECT_EQ(pm::com::BstrToText(year.bstrVal), "y");
  EXPECT_EQ(CQuorbaProxy::ConvertValueId(DataType::DT_sLongArray, text("2"), 2).vt, VT_EMPTY);
  EXPECT_EQ(CQuorbaProxy::CountValues(DataType::DT_RECT, rect, false), 4);
  uProp refs = V();
  EXPECT_EQ(CQuorbaProxy::CountValues(DataType::DT_sRefArray, refs, true), 1);
  EXPECT_EQ(CQuorbaProxy::GetPropertyFlags(DataType::DT_sStrArray), 1);
  EXPECT_EQ(CQuorbaProxy::GetPropertyFlags(DataType::DT_long), 4);
  EXPECT_EQ(CQuorbaProxy::GetNativeValueType(DataType::DT_LPLOGFONT, i4(13)), 11);
  EXPECT_EQ(CQuorbaProxy::GetNativeValueType(DataType::DT_sPointArray, i4(0)), 22);

  // A vector whose count promises more than it holds is refused, not read.
  uProp broken = V();
  // The count says five longs but the pointer is null. The pointer has to be tested as well as the
  // count, or the read would follow null.
  broken.longs = {5, nullptr};
  pm::com::Variant out;
  EXPECT_FALSE(CQuorbaProxy::ValueToVariant(broken, DataType::DT_sLongArray, VARIANT{}, &out));
}

// ------------------------------------------------------------------- end to end

TEST_F(SessionTest, ARenameCommittedInATransactionAndSavedByLocatorIsInTheFile) {
  const std::string path = Sample();
  const PtUCObjectId tag = TagOf(units_->Add("tevro://" + path, ""));
  ISessionProxy* s = NewSession();
  s->Open(tag, 0, 0);
  pm::com::Variant id;
  ASSERT_TRUE(s->BeginTransaction(&id));
  ZQModel* model = Root().FindModel(tag);
  ASSERT_NE(model, nullptr);
  uProp name = ZQNullValue();
  // The value gets its own copy from DupText, since the model's texts are writable heap strings
  // and a literal is not.
  name.pszVal = pm::procdata::DupText("Renamed order handling");
  ASSERT_GE(model->SetProperty(147, name), 0);
  EXPECT_TRUE(s->CommitTransaction(id));
  // The session reports the new name right after the commit, which shows that property 147 is the
  // one GetName reads. The file is written only by the Save that follows.
  EXPECT_EQ(s->GetName(), "Renamed order handling");
  EXPECT_TRUE(units_->Save(tag, 1, "tevro://" + path, ""));

  std::string file = path;
  // The file is read back by the plain loader and not through the provider, so the check sees what
  // is on disk and not the unit still open in memory.
  sModel* back = pm::procdata::LoadModelFile(file.data(), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->name, "Renamed order handling");
  // This second model was loaded by the test and is in no map, so the test has to free it itself.
  free_model(back);
}

}  // namespace
}  // namespace Ulmec::test
