#pragma once
// The object kinds of an activation: what the diagram window makes of a hit
// (or of a properties command) and hands to the methodology objects, which
// map each kind to the hit handler that opens the object's properties. The
// window's hit mapping and the methodologies' handler tables must agree on
// these values. Each group of three box variants has one handler per
// methodology. No methodology registers kObjArrowSquiggle.
namespace pm::procdata {

inline constexpr int kObjDiagram = 0;         // the diagram itself (its background)
inline constexpr int kObjActivity = 1;        // an activity box (a unit of work)
inline constexpr int kObjIdef3Referent1 = 2;  // IDEF3 referent boxes, three variants
inline constexpr int kObjIdef3Referent2 = 3;
inline constexpr int kObjIdef3Referent3 = 4;
inline constexpr int kObjDfdExternal1 = 5;  // DFD external reference boxes, three variants
inline constexpr int kObjDfdExternal2 = 6;
inline constexpr int kObjDfdExternal3 = 7;
inline constexpr int kObjDfdDataStore1 = 8;  // DFD data store boxes, three variants
inline constexpr int kObjDfdDataStore2 = 9;
inline constexpr int kObjDfdDataStore3 = 10;
inline constexpr int kObjIdef3Junction = 11;      // an IDEF3 junction
inline constexpr int kObjHorizontalSegment = 12;  // a horizontal arrow segment
inline constexpr int kObjVerticalSegment = 13;    // a vertical arrow segment
inline constexpr int kObjArrowLabel = 14;         // an arrow label
inline constexpr int kObjArrowSquiggle = 15;      // an arrow label's squiggle
inline constexpr int kObjSwimLane = 16;           // a swim lane
inline constexpr int kObjTextBlock = 17;          // a text block
inline constexpr int kObjNodeTree = 18;           // the node tree of a node tree diagram
inline constexpr int kObjModel = 19;              // the model
inline constexpr int kObjNodeTreeActivity = 20;   // an activity of a node tree
inline constexpr int kObjOrgChartBox = 21;        // an organization chart box

}  // namespace pm::procdata
