// The factories of the provider root's views, persistence units, sessions
// and their iterators.
#include "automation/autoapi/provider/quorba_proxy.h"

namespace UlmecProxy {

using QuorbaProxy::CQuorbaProxy;

void CreateApplicationProxy(ProxyPtr<IApplicationProxy>& out) {
  out = static_cast<IApplicationProxy*>(&CQuorbaProxy::Instance());
}

void CreateApplicationEnvironmentProxy(ProxyPtr<IApplicationEnvironmentProxy>& out) {
  out = static_cast<IApplicationEnvironmentProxy*>(&CQuorbaProxy::Instance());
}

void CreatePUCollectionProxy(ProxyPtr<IPUCollectionProxy>& out) {
  out = static_cast<IPUCollectionProxy*>(&CQuorbaProxy::Instance());
}

void CreateSessionCollectionProxy(ProxyPtr<ISessionCollectionProxy>& out) {
  out = static_cast<ISessionCollectionProxy*>(&CQuorbaProxy::Instance());
}

void CreatePUIteratorProxy(ProxyPtr<IPUIteratorProxy>& out, IPUCollectionProxy* collection) {
  out = MakeProxy<QuorbaProxy::CQuorbaPUIteratorImpl>(collection);
}

void CreatePersistenceUnitProxy(ProxyPtr<IPersistenceUnitProxy>& out,
                                IPUCollectionProxy* collection,
                                const IProxyConstructorContext* item) {
  ProxyPtr<QuorbaProxy::CQuorbaPersistenceUnitImpl> unit(
      MakeProxy<QuorbaProxy::CQuorbaPersistenceUnitImpl>(collection));
  auto* context =
      dynamic_cast<const IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext*>(item);
  unit->SetUnit(context ? context->m_tag : PtUCObjectId());
  out = unit.get();
}

void CreateSessionIteratorProxy(ProxyPtr<ISessionIteratorProxy>& out,
                                ISessionCollectionProxy* collection) {
  out = MakeProxy<QuorbaProxy::CQuorbaSessionIteratorImpl>(collection);
}

void CreateSessionProxy(ProxyPtr<ISessionProxy>& out, ISessionCollectionProxy*,
                        const IProxyConstructorContext* item) {
  auto* context = dynamic_cast<const ISessionProxy::CSessionProxyConstructorContext*>(item);
  QuorbaProxy::CQuorbaSessionImpl* session =
      context ? CQuorbaProxy::Instance().FindSession(context->m_sessionId) : nullptr;
  out = static_cast<ISessionProxy*>(session);
}

}  // namespace UlmecProxy
