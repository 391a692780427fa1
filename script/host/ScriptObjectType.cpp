#include "host/ScriptObjectType.h"

#include "objects/ScriptObject.h"

#include <new>

using namespace AngelScript;

namespace kel::script {

namespace {

// A new sheet holds the one reference of the handle the factory returns.
ScriptObject* newObject()
{
    auto* object = new ScriptObject;
    object->addRef();
    return object;
}

ScriptObject* copyObject(const ScriptObject& other)
{
    auto* object = new ScriptObject(other);
    // The copy holds exactly the new handle's reference, not the source's count.
    object->_setRefCount(1);
    return object;
}

int localeOf(ScriptObject* /*object*/)
{
    return static_cast<int>(ScriptObject::getLocale());
}

void assignObject(asIScriptGeneric* generic)
{
    auto* self = static_cast<ScriptObject*>(generic->GetObject());
    const auto* other = static_cast<const ScriptObject*>(generic->GetArgAddress(0));
    self->_assign(*other);
    generic->SetReturnAddress(self);
}

void method(asIScriptEngine* engine, const char* declaration, const asSFuncPtr& function)
{
    engine->RegisterObjectMethod("Object", declaration, function, asCALL_THISCALL);
}

} // namespace

void registerObjectType(asIScriptEngine* engine)
{
    using O = ScriptObject;
    engine->RegisterObjectType("Object", sizeof(ScriptObject), asOBJ_REF);
    engine->RegisterObjectBehaviour("Object", asBEHAVE_FACTORY, "Object @f()", asFUNCTION(newObject),
                                    asCALL_CDECL);
    engine->RegisterObjectBehaviour("Object", asBEHAVE_FACTORY, "Object @f(const Object &in)",
                                    asFUNCTION(copyObject), asCALL_CDECL);
    engine->RegisterObjectBehaviour("Object", asBEHAVE_ADDREF, "void f()", asMETHOD(O, addRef),
                                    asCALL_THISCALL);
    engine->RegisterObjectBehaviour("Object", asBEHAVE_RELEASE, "void f()", asMETHOD(O, release),
                                    asCALL_THISCALL);
    engine->RegisterObjectMethod("Object", "Object &opAssign(const Object &in)", asFUNCTION(assignObject),
                                 asCALL_GENERIC);

    method(engine, "void setLocale( int &in )", asMETHOD(O, _setLocale));
    engine->RegisterObjectMethod("Object", "int getLocale()", asFUNCTION(localeOf), asCALL_CDECL_OBJLAST);
    method(engine, "void addTranslation( int &in, string &in, string &in )", asMETHOD(O, _addTranslation));
    method(engine, "void addErrorConstraint( string &in, string &in, string &in )",
           asMETHOD(O, _addErrorConstraint));
    method(engine, "void addEnableConstraint( string &in, string &in )", asMETHOD(O, _addEnableConstraint));
    method(engine, "void addWarningConstraint( string &in, string &in, string &in )",
           asMETHOD(O, _addWarningConstraint));
    method(engine, "void addHint( string &in, string &in )", asMETHOD(O, _addHint));
    method(engine, "void addComputation( string &in, string &in )", asMETHOD(O, _addComputation));
    method(engine, "int VAL( string &in )", asMETHOD(O, VAL));
    method(engine, "int messageBox( string &in, string &in, string &in, string &in )",
           asMETHOD(O, _messageBoxStr));
    method(engine, "int messageBox( string &in, string &in, string &in, string &in, string &in )",
           asMETHOD(O, _messageBoxStrEx));
    method(engine, "void progressText( string &in, string &in )", asMETHOD(O, _progressText));
    method(engine, "int prompt( string &in, int &in )", asMETHOD(O, _promptInteger));
    method(engine, "double prompt( string &in, double &in )", asMETHOD(O, _promptDouble));
    method(engine, "string prompt( string &in, string &in )", asMETHOD(O, _promptString));
    method(engine, "void clear()", asMETHOD(O, clear));
    method(engine, "void setWindowSize( int &in, int &in )", asMETHOD(O, _setWindowSize));
    method(engine, "bool edit()", asMETHODPR(O, edit, (), bool));
    method(engine, "void setTitle( string &in )", asMETHOD(O, _setTitle));
    method(engine, "string getTitle()", asMETHOD(O, _getTitle));
    method(engine, "void setID( string &in )", asMETHOD(O, _setID));
    method(engine, "string getID()", asMETHOD(O, _getID));
    method(engine, "void addClass( string &in, bool &in )", asMETHOD(O, _addClassA));
    method(engine, "void addClass( string &in )", asMETHOD(O, _addClassB));
    method(engine, "void addGroup( string &in, const Object &in, bool &in, bool &in, bool &in, bool &in )",
           asMETHOD(O, _addGroup));
    method(engine, "void addCategory( string &in )", asMETHOD(O, _addCategory));
    method(engine, "bool append( const Object &in )", asMETHOD(O, _append));
    method(engine, "bool addGroupElement( const Object &in, string &in )", asMETHOD(O, _addGroupElement));
    method(engine, "int getGroupElement( string &in )", asMETHOD(O, _getGroupElement));
    method(engine, "void setGroupElement( string &in, int &in )", asMETHOD(O, _setGroupElement));
    method(engine, "void addOption( string &in )", asMETHOD(O, _addOption));
    method(engine, "bool addOptionProperty( string &in, string &in, int &in, bool &in, bool &in )",
           asMETHOD(O, _addLongOptionProperty));
    method(engine, "bool addProperty( string &in, string &in, string &in, bool &in, bool &in )",
           asMETHOD(O, _addStringProperty));
    method(engine,
           "bool addProperty( string &in, string &in, string &in, string &in, bool &in, bool &in, bool &in )",
           asMETHOD(O, _addStringFileProperty));
    method(engine, "bool addProperty( string &in, string &in, int &in, string &in, bool &in, bool &in )",
           asMETHOD(O, _addLongProperty));
    method(engine, "bool addProperty( string &in, string &in, double &in, string &in, bool &in, bool &in )",
           asMETHOD(O, _addDoubleProperty));
    method(engine, "bool addProperty( string &in, string &in, float &in, string &in, bool &in, bool &in )",
           asMETHOD(O, _addFloatProperty));
    method(engine, "bool addProperty( string &in, string &in, bool &in, bool &in, bool &in )",
           asMETHOD(O, _addBoolProperty));
    method(engine, "bool addProperty( string &in, string &in, bool &in, bool &in, int &in, bool &in )",
           asMETHOD(O, _addBoolRadioProperty));
    method(engine, "int getPropertiesCount()", asMETHODPR(O, getPropertiesCount, () const, int32_t));
    method(engine, "void getPropertyName( int &in, string &out )", asMETHOD(O, _getPropertyName));
    method(engine, "int getPropertyType( int &in )", asMETHOD(O, _getPropertyType));
    method(engine, "int getPropertyTypeByName( string &in )", asMETHOD(O, _getPropertyTypeByName));
    method(engine, "void resetIterators()", asMETHOD(O, resetIterators));
    method(engine, "bool getNextClass( string &out, bool &out )", asMETHOD(O, _getNextClass));
    method(engine, "bool getNextCategory( string &out )", asMETHOD(O, _getNextCategory));
    method(engine, "bool getNextProperty( string &out, int &out )", asMETHOD(O, _getNextProperty));
    method(engine, "bool getProperty( string &in, string &out )", asMETHOD(O, _getStringProperty));
    method(engine, "bool getProperty( string &in, int &out )", asMETHOD(O, _getLongProperty));
    method(engine, "bool getProperty( string &in, double &out )", asMETHOD(O, _getDoubleProperty));
    method(engine, "bool getProperty( string &in, float &out )", asMETHOD(O, _getFloatProperty));
    method(engine, "bool getProperty( string &in, bool &out )", asMETHOD(O, _getBoolProperty));
    method(engine, "bool setProperty( string &in, string &in )", asMETHOD(O, _setStringProperty));
    method(engine, "bool setProperty( string &in, int &in )", asMETHOD(O, _setLongProperty));
    method(engine, "bool setProperty( string &in, double &in )", asMETHOD(O, _setDoubleProperty));
    method(engine, "bool setProperty( string &in, float &in )", asMETHOD(O, _setFloatProperty));
    method(engine, "bool setProperty( string &in, bool &in )", asMETHOD(O, _setBoolProperty));
}

} // namespace kel::script
