-- Removes the tables of the previous schema generation from the repository
-- once it is converted (%1 the repository, %2 the master database, %3 the
-- master row's schema). The connection stands in the repository; the
-- master's own tvr_Master, which other repositories may still name, stays.
-- Every statement may run again.
DROP TABLE IF EXISTS tvr_Object_Text_Value
go
DROP TABLE IF EXISTS tvr_Object_Physical_Property
go
DROP TABLE IF EXISTS tvr_Object_Feature
go
DROP TABLE IF EXISTS tvr_Object
go
DROP TABLE IF EXISTS tvr_Control
go
DROP TABLE IF EXISTS tvr_Query
go
